-- Public works: the works with their court code and place, their inspectors (with the technical
-- responsibility record of each) and their measurements; and the budget classification that an
-- unpaid commitment of an earlier year (restos a pagar) had in its own year.

-- Public works. SEQUENCIAL is the work's key, the one its inspectors and measurements refer to;
-- NUMERO is the number the entity gives it. COD_TCE is the court's locality code, a '-', then the
-- three characters of the intervention code. CODLO holds the organ in characters 3-4 and the unit in
-- 5-6; LAT_INICIAL and LONG_INICIAL are degrees (1-2), minutes (3-4) and seconds (5-8).
CREATE TABLE CADOBRA (
    SEQUENCIAL     INTEGER NOT NULL,
    NUMERO         VARCHAR(15),
    EMPRESA        INTEGER,
    DESCRICAO      VARCHAR(100),
    LOCALIZACAO    VARCHAR(250),
    BAIRRO         VARCHAR(50),
    CEP            VARCHAR(10),
    TIPO           VARCHAR(60),
    DATA           DATE,
    COD_TCE        VARCHAR(20),
    JUSTIFICATIVA  VARCHAR(1000),
    QUANT          NUMERIC(15,2),
    VALOR          NUMERIC(15,2),
    DATAINI        DATE,
    PRAZO          INTEGER,
    FONTE          VARCHAR(60),
    CODLO          VARCHAR(10),
    UNIDADE        VARCHAR(30),
    REG_EXEC       VARCHAR(60),
    LAT_INICIAL    VARCHAR(10),
    LONG_INICIAL   VARCHAR(10),
    CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL)
);
CREATE INDEX IX_CADOBRA_DATA ON CADOBRA (DATA);

-- Works inspectors.
CREATE TABLE CADFISCAL (
    CODIGO  INTEGER NOT NULL,
    CPF     VARCHAR(14),
    NOME    VARCHAR(100),
    CREA    VARCHAR(10),
    CONSTRAINT PK_CADFISCAL PRIMARY KEY (CODIGO)
);

-- The inspectors of a work (NUMOBRA = SEQUENCIAL of CADOBRA) with their technical responsibility
-- record (ART).
CREATE TABLE CADOBRAFISCAL (
    NUMFISCAL  INTEGER NOT NULL,
    NUMOBRA    INTEGER NOT NULL,
    ART        VARCHAR(20)
);
CREATE INDEX IX_CADOBRAFISCAL_OBRA ON CADOBRAFISCAL (NUMOBRA);

-- Measurements of a work (NUMOBRA = SEQUENCIAL of CADOBRA): the date, the certifier and the
-- percentage measured.
CREATE TABLE CADOBRAMEDICAO (
    NUMOBRA  INTEGER NOT NULL,
    DTMED    DATE,
    CPF      VARCHAR(14),
    NOME     VARCHAR(100),
    OBS      VARCHAR(1000),
    PERCMED  NUMERIC(7,2),
    TIPOMED  CHAR(1)
);
CREATE INDEX IX_CADOBRAMEDICAO_DTMED ON CADOBRAMEDICAO (DTMED);
CREATE INDEX IX_CADOBRAMEDICAO_OBRA ON CADOBRAMEDICAO (NUMOBRA);

-- An unpaid commitment of an earlier year keeps the classification of its year: CODLO_ANT (organ in
-- characters 3-4, unit in 5-6), CFPRO_ANT ("FF.SSS.PPPP.AAAA") and CATEC_ANT ("C.G.MM.EE").
ALTER TABLE DESPES ADD CODLO_ANT VARCHAR(10);
ALTER TABLE DESPES ADD CFPRO_ANT VARCHAR(20);
ALTER TABLE DESPES ADD CATEC_ANT VARCHAR(20);
