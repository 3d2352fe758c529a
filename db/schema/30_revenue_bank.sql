-- Revenue receipts, bank accounts and branches, the accounting journal in the court's terms,
-- transfers between entities, the split of revenue codes over fund sources, and the bank
-- reconciliation: the statement balances and pending items the accounting product keeps, the
-- CONCILIA procedure that reads them on a date, and the items this program reports per bimester.

-- The municipality's city, taken for a bank branch that has none.
ALTER TABLE CADCLI ADD CID VARCHAR(60);

-- Revenue receipts (VAREC negative on reversals); CODIF is the taxpayer (DESFOR).
CREATE TABLE RECEIT (
    NLANC  INTEGER NOT NULL,
    FICHA  INTEGER,
    DTLAN  DATE,
    VAREC  NUMERIC(15,2),
    CODIF  INTEGER,
    CONSTRAINT PK_RECEIT PRIMARY KEY (NLANC)
);
CREATE INDEX IX_RECEIT_FICHA ON RECEIT (FICHA);

-- Bank branches.
CREATE TABLE AGENCIA (
    AGENCIA  VARCHAR(10) NOT NULL,
    NOME     VARCHAR(60),
    CIDADE   VARCHAR(60),
    UF       CHAR(2),
    CONSTRAINT PK_AGENCIA PRIMARY KEY (AGENCIA)
);

-- Bank and cash accounts. BALCO is the local account: cash accounts begin with "3111", bank accounts
-- with "3112", investment accounts with "3114"; MASCARA is the court's 13-digit account.
CREATE TABLE DESCON (
    CONTA          INTEGER NOT NULL,
    EMPRESA        INTEGER,
    BANCO          VARCHAR(3),
    AGENCIA        VARCHAR(10),
    CONTAC         VARCHAR(20),
    NOME_COMPLETO  VARCHAR(150),
    BALCO          VARCHAR(18),
    MASCARA        VARCHAR(20),
    VINGRUPO       VARCHAR(3),
    VINCODIGO      VARCHAR(3),
    DATA_ENCERRA   DATE,
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);
CREATE INDEX IX_DESCON_EMPRESA ON DESCON (EMPRESA);

-- The accounting journal in the court's terms. UG is the entity (EMPRESA); BALCO the court account
-- preceded by one character; MASCARA the 13-digit court account; entries of kind (IE) 0 and 1 are
-- opening and closing entries, never reported; RECEIT is the receipt (RECEIT.NLANC) of a revenue
-- entry.
CREATE TABLE CONDIA_TCE (
    UG         INTEGER,
    DATAE      DATE,
    BALCO      VARCHAR(18),
    MASCARA    VARCHAR(13),
    DEBIT      NUMERIC(15,2) DEFAULT 0,
    CREDI      NUMERIC(15,2) DEFAULT 0,
    IE         SMALLINT,
    RECEIT     INTEGER,
    SEQUENCIA  INTEGER
);
CREATE INDEX IX_CONDIA_TCE_UG_DATAE ON CONDIA_TCE (UG, DATAE);
CREATE INDEX IX_CONDIA_TCE_DATAE ON CONDIA_TCE (DATAE);
CREATE INDEX IX_CONDIA_TCE_MASCARA ON CONDIA_TCE (MASCARA);
CREATE INDEX IX_CONPLA_TCE_MASCARA ON CONPLA_TCE_MASCARA (MASCARA);

-- Transfers between entities (VALOR negative on reversals): the accounts and the entities (EMPRESA)
-- on both sides.
CREATE TABLE TRANSFENTIDADE (
    CODIGO           INTEGER NOT NULL,
    DTLAN            DATE,
    VALOR            NUMERIC(15,2),
    CONTAORIGEM      INTEGER,
    CONTADESTINO     INTEGER,
    ENTIDADEORIGEM   INTEGER,
    ENTIDADEDESTINO  INTEGER,
    CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_TRANSFENTIDADE_DTLAN ON TRANSFENTIDADE (DTLAN);


-- Bank statement balances of each account, as the accounting product imports them.
CREATE TABLE CONCILIA_EXTRATO (
    CONTA  INTEGER NOT NULL,
    DATA   DATE NOT NULL,
    SALDO  NUMERIC(15,2),
    CONSTRAINT PK_CONCILIA_EXTRATO PRIMARY KEY (CONTA, DATA)
);

-- Pending reconciliation items of each account: GRUPO 1 to 5 is the kind of item; an item is pending
-- from DTLAN until the day before DTBAIXA (null: still pending).
CREATE TABLE CONCILIA_PENDENCIA (
    CODIGO   INTEGER NOT NULL,
    CONTA    INTEGER NOT NULL,
    GRUPO    SMALLINT NOT NULL,
    DTLAN    DATE,
    NOME     VARCHAR(150),
    DEBIT    NUMERIC(15,2),
    CREDI    NUMERIC(15,2),
    DTBAIXA  DATE,
    CONSTRAINT PK_CONCILIA_PENDENCIA PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_CONCILIA_PENDENCIA_CONTA ON CONCILIA_PENDENCIA (CONTA, DTLAN);

-- The reconciliation of every account on a date: for each account a balance row (GRUPO 0, the
-- statement balance on the date: that of the last statement up to the date, 0 when there is none),
-- then its items pending on the date, each with the name of its kind.
SET TERM ^ ;
CREATE PROCEDURE CONCILIA (DATA DATE)
RETURNS (
    CONTA       INTEGER,
    GRUPO       SMALLINT,
    SALDOBANCO  NUMERIC(15,2),
    DTLAN       DATE,
    NOME        VARCHAR(150),
    NOMEGRUPO   VARCHAR(60),
    CREDI       NUMERIC(15,2),
    DEBIT       NUMERIC(15,2))
AS
BEGIN
    FOR SELECT D.CONTA, D.NOME_COMPLETO FROM DESCON D ORDER BY D.CONTA INTO :CONTA, :NOME DO
    BEGIN
        GRUPO = 0;
        DTLAN = :DATA;
        NOMEGRUPO = 'SALDO DO EXTRATO BANCÁRIO';
        CREDI = NULL;
        DEBIT = NULL;
        SALDOBANCO = COALESCE((SELECT E.SALDO FROM CONCILIA_EXTRATO E
                               WHERE E.CONTA = :CONTA
                                 AND E.DATA = (SELECT MAX(X.DATA) FROM CONCILIA_EXTRATO X
                                               WHERE X.CONTA = :CONTA AND X.DATA <= :DATA)), 0);
        SUSPEND;
        SALDOBANCO = NULL;
        FOR SELECT P.GRUPO, P.DTLAN, P.NOME, P.CREDI, P.DEBIT FROM CONCILIA_PENDENCIA P
            WHERE P.CONTA = :CONTA AND P.DTLAN <= :DATA AND (P.DTBAIXA IS NULL OR P.DTBAIXA > :DATA)
            ORDER BY P.DTLAN, P.CODIGO
            INTO :GRUPO, :DTLAN, :NOME, :CREDI, :DEBIT DO
        BEGIN
            NOMEGRUPO = CASE GRUPO
                WHEN 1 THEN 'DEPÓSITOS NÃO CREDITADOS PELO BANCO'
                WHEN 2 THEN 'CHEQUES EMITIDOS E NÃO COMPENSADOS'
                WHEN 3 THEN 'DÉBITOS DO BANCO NÃO CONTABILIZADOS'
                WHEN 4 THEN 'CRÉDITOS DO BANCO NÃO CONTABILIZADOS'
                ELSE 'OUTRAS PENDÊNCIAS' END;
            SUSPEND;
        END
    END
END^
SET TERM ; ^

-- The reconciliation items reported for a bimester (BIM) of a year (EXERC) and entity (IDPESSOA),
-- numbered (SEQ) on from the items of the earlier bimesters.
CREATE TABLE TCEPR_CONCILIACAO (
    SEQ           INTEGER NOT NULL,
    BIM           CHAR(1) NOT NULL,
    EXERC         CHAR(4) NOT NULL,
    IDPESSOA      VARCHAR(7) NOT NULL,
    BANCO         VARCHAR(3),
    AGENCIA       VARCHAR(7),
    CONTA         VARCHAR(20),
    TIPO          SMALLINT,
    DATAOPERACAO  DATE,
    VALOR         NUMERIC(15,2),
    DESCRICAO     VARCHAR(100)
);
CREATE INDEX IX_TCEPR_CONCILIACAO ON TCEPR_CONCILIACAO (IDPESSOA, EXERC, BIM);
