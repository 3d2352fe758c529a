-- LDO fiscal annexes: the monthly expense schedule of the budget (cronograma de desembolso) and the
-- units of measure of the projects and activities.

-- Monthly schedule of the budget's expense by fund (VINCODIGO).
CREATE TABLE CRODES (
    FICHA       INTEGER,
    EMPRESA     INTEGER,
    VINCODIGO   VARCHAR(3),
    VJANEIRO    NUMERIC(15,2),
    VFEVEREIRO  NUMERIC(15,2),
    VMARCO      NUMERIC(15,2),
    VABRIL      NUMERIC(15,2),
    VMAIO       NUMERIC(15,2),
    VJUNHO      NUMERIC(15,2),
    VJULHO      NUMERIC(15,2),
    VAGOSTO     NUMERIC(15,2),
    VSETEMBRO   NUMERIC(15,2),
    VOUTUBRO    NUMERIC(15,2),
    VNOVEMBRO   NUMERIC(15,2),
    VDEZEMBRO   NUMERIC(15,2)
);
CREATE INDEX IX_CRODES_VINCODIGO ON CRODES (VINCODIGO);

-- Units of measure by their abbreviation (TABPROJATIV.UNIDADE).
CREATE TABLE CADUNIMEDIDA (
    SIGLA      VARCHAR(10) NOT NULL,
    DESCRICAO  VARCHAR(60),
    CONSTRAINT PK_CADUNIMEDIDA PRIMARY KEY (SIGLA)
);

CREATE INDEX IX_DESORC_VINCODIGO ON DESORC (VINCODIGO);
CREATE INDEX IX_RECORC_VINCODIGO ON RECORC (VINCODIGO);
