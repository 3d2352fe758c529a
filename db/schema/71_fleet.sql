-- The fleet and the fuel: vehicles, their cost centres, stock requisitions with their items, the
-- products of the stock, the items of a liquidation, and the stock balance of the purchasing module.

-- Vehicles and equipment. HORIMETRO 'S' when the meter counts hours; KMINICIAL is the reading when the
-- meter was installed (DTINSTH); BAIXADO 'S' once written off (DTBAIXA, TPBAIXA, NOTAEXPBAIXA).
CREATE TABLE VEICULO (
    SEQUENCIA        INTEGER NOT NULL,
    MODELO           VARCHAR(100),
    VINCULO          VARCHAR(20),
    CODIGO_TIPO_VEI  INTEGER,
    CODIGO_BEM_PAR   VARCHAR(10),
    FIPE_CODMODELO   VARCHAR(12),
    ANO              VARCHAR(4),
    COMBUSTIVEL      CHAR(1),
    PLACA            VARCHAR(12),
    RENAVAM          VARCHAR(20),
    DTCADASTRO       DATE,
    AQUISICAO        DATE,
    KMINICIAL        INTEGER DEFAULT 0,
    DTINSTH          DATE,
    HORIMETRO        CHAR(1) DEFAULT 'N',
    BAIXADO          CHAR(1) DEFAULT 'N',
    DTBAIXA          DATE,
    TPBAIXA          VARCHAR(2),
    NOTAEXPBAIXA     VARCHAR(1000),
    CONSTRAINT PK_VEICULO PRIMARY KEY (SEQUENCIA)
);
CREATE INDEX IX_VEICULO_PLACA ON VEICULO (PLACA);
CREATE INDEX IX_VEICULO_DTCADASTRO ON VEICULO (DTCADASTRO);

-- The organ and unit a vehicle serves.
CREATE TABLE CENTROCUSTO (
    PLACA    VARCHAR(12) NOT NULL,
    PODER    VARCHAR(2),
    ORGAO    VARCHAR(2),
    UNIDADE  VARCHAR(3)
);
CREATE INDEX IX_CENTROCUSTO_PLACA ON CENTROCUSTO (PLACA);

-- Products of the stock. TIPOPRO 'C' for fuel; TIPOCOMB 'A' ethanol, 'D' diesel, 'G' petrol.
ALTER TABLE CADEST ADD TIPOPRO CHAR(1), ADD TIPOCOMB CHAR(1);

-- Stock requisitions: SAID 'S' for an issue (anything else is an entry into the stock); DTPAG is the
-- delivery date; COMP 'T' marks a transfer between stocks.
CREATE TABLE REQUI (
    REQUI  INTEGER NOT NULL,
    DTPAG  DATE,
    SAID   CHAR(1),
    COMP   CHAR(1),
    CONSTRAINT PK_REQUI PRIMARY KEY (REQUI)
);
CREATE INDEX IX_REQUI_DTPAG ON REQUI (DTPAG);

-- Items of a requisition: the quantity delivered (QUAN2), the vehicle that took it (PLACA, empty for
-- fuel used in the workshop) and its meter reading (KM).
CREATE TABLE ICADREQ (
    REQUI   INTEGER NOT NULL,
    ITEM    INTEGER NOT NULL,
    PLACA   VARCHAR(12),
    CADPRO  VARCHAR(20),
    QUAN2   NUMERIC(15,3),
    KM      INTEGER,
    CONSTRAINT PK_ICADREQ PRIMARY KEY (REQUI, ITEM)
);
CREATE INDEX IX_ICADREQ_PLACA ON ICADREQ (PLACA);
CREATE INDEX IX_ICADREQ_CADPRO ON ICADREQ (CADPRO);

-- Items of a liquidation (NUMLIQ = NUMSUB of VIEWLIQ) with their quantity.
CREATE TABLE VIEWLIQ_ITEM (
    PKEMP   INTEGER NOT NULL,
    NUMLIQ  INTEGER NOT NULL,
    ITEM    INTEGER NOT NULL,
    QTD     NUMERIC(15,3),
    CONSTRAINT PK_VIEWLIQ_ITEM PRIMARY KEY (PKEMP, NUMLIQ, ITEM)
);

-- The stock balance of each product whose code matches MASCARA (a LIKE pattern such as
-- "___.___.___"): the balance before DT1 and the balance at the end of DT2. Entries add their
-- quantity, issues subtract it; transfers (COMP 'T') move stock between places and leave it whole.
-- The items are summed per product in one pass from the requisitions up to DT2 (by date, then their
-- items by key) and joined to the products afterwards; every product of the mask is listed, with 0
-- when it has no movement.
SET TERM ^ ;
CREATE PROCEDURE BALANCETE_COMPRAS (DT1 DATE, DT2 DATE, MASCARA VARCHAR(20))
RETURNS (PRODUTO VARCHAR(20), SALDO_ANTERIOR NUMERIC(18,3), SALDO_ATUAL NUMERIC(18,3))
AS
BEGIN
  FOR SELECT X.CADPRO, COALESCE(SUM(X.ANTERIOR), 0), COALESCE(SUM(X.ATUAL), 0)
      FROM (SELECT P.CADPRO, CAST(NULL AS NUMERIC(18,3)) AS ANTERIOR, CAST(NULL AS NUMERIC(18,3)) AS ATUAL
            FROM CADEST P
            WHERE P.CADPRO LIKE :MASCARA
            UNION ALL
            SELECT P.CADPRO, M.ANTERIOR, M.ATUAL
            FROM (SELECT I.CADPRO,
                         SUM(CASE WHEN Q.DTPAG < :DT1 THEN
                               CASE WHEN Q.SAID = 'S' THEN -COALESCE(I.QUAN2, 0) ELSE COALESCE(I.QUAN2, 0) END
                             END) AS ANTERIOR,
                         SUM(CASE WHEN Q.SAID = 'S' THEN -COALESCE(I.QUAN2, 0) ELSE COALESCE(I.QUAN2, 0) END)
                           AS ATUAL
                  FROM REQUI Q
                  JOIN ICADREQ I ON I.REQUI = Q.REQUI
                  WHERE Q.COMP IS DISTINCT FROM 'T' AND Q.DTPAG <= :DT2
                  GROUP BY I.CADPRO) M
            JOIN CADEST P ON P.CADPRO = M.CADPRO
            WHERE P.CADPRO LIKE :MASCARA) X
      GROUP BY X.CADPRO
      INTO :PRODUTO, :SALDO_ANTERIOR, :SALDO_ATUAL
  DO
    SUSPEND;
END^
SET TERM ; ^
