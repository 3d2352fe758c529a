-- Payments of commitments and their reversals, the accounts they are paid from, the creditors' bank
-- accounts, payment orders, and the accounting journal the floating-debt cancellations are read from.

-- Sub-items of a commitment: a payment (NUMSUB) and the liquidation it pays (NUMLIQ); on a payment
-- reversal NUMSUBA is the payment reversed.
CREATE TABLE DESSUB (
    PKEMP    INTEGER NOT NULL,
    NUMSUB   INTEGER NOT NULL,
    NUMLIQ   INTEGER,
    NUMSUBA  INTEGER,
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);


-- Financial document types of payments (cheque, bank notice, transfer...).
CREATE TABLE TIPO_DOC_FINANCEIRO (
    CODIGO  INTEGER NOT NULL,
    DESCR   VARCHAR(60),
    CONSTRAINT PK_TIPO_DOC_FINANCEIRO PRIMARY KEY (CODIGO)
);

-- Payment orders and their issue date.
CREATE TABLE ORDPAG (
    ORDPG  INTEGER NOT NULL,
    DATAE  DATE,
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

-- Payments apportioned per commitment and paying account; VALOR is negative on reversals.
-- PAGSEQ_ORDCRONOL is the chronological number of the payment or reversal.
CREATE TABLE RATEIO_PAGAMENTO (
    ID                INTEGER NOT NULL,
    PKEMP             INTEGER,
    NUMSUB            INTEGER,
    EMPRESA           INTEGER,
    NEMPG             INTEGER,
    DTLAN             DATE,
    VALOR             NUMERIC(15,2),
    DESCO             NUMERIC(15,2) DEFAULT 0,
    CONTA             INTEGER,
    CHEQN             VARCHAR(20),
    TIPODOCFINAN      INTEGER,
    ORDPG             INTEGER,
    PAGSEQ_ORDCRONOL  INTEGER,
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);
CREATE INDEX IX_RATEIO_PAGAMENTO_SUB ON RATEIO_PAGAMENTO (PKEMP, NUMSUB);

-- Creditors' bank accounts; PADRAO "S" marks the default one.
CREATE TABLE DESFOR_BANCO (
    CODIF    INTEGER NOT NULL,
    BANCO    VARCHAR(3),
    AGENCIA  VARCHAR(7),
    CONTA    VARCHAR(14),
    PADRAO   CHAR(1)
);
CREATE INDEX IX_DESFOR_BANCO_CODIF ON DESFOR_BANCO (CODIF);

-- Accounting journal of the entity as the accounting product keeps it.
CREATE TABLE CONDIA (
    EMPRESA  INTEGER,
    DATAE    DATE,
    BALCO    VARCHAR(18),
    DISCRI   VARCHAR(500),
    DEBIT    NUMERIC(15,2) DEFAULT 0,
    CREDI    NUMERIC(15,2) DEFAULT 0
);
CREATE INDEX IX_CONDIA_EMPRESA_DATAE ON CONDIA (EMPRESA, DATAE);

-- The discount of a commitment annulment of RAP.
ALTER TABLE DESPES ADD DESCO NUMERIC(15,2) DEFAULT 0;
