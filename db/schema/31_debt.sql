-- Funded debt and credit operations: the register of each funded debt, the accounting journal in the
-- court's terms that carries its movements, the contracts that credit operations are paid under, and
-- the daily allowances of a liquidation.

-- Funded-debt register. BALCO_TCE is the 13-digit court account mask the debt's movements are
-- booked on; NUMDOC the contract number; PARCPAGASATEJAN the instalments paid up to January; STN
-- and DATA_STN the registration with the national treasury.
CREATE TABLE CADDIVIDA_FUNDADA (
    CODIGO           INTEGER NOT NULL,
    EMPRESA          INTEGER,
    BALCO_TCE        VARCHAR(13),
    BALCO_TIPO       CHAR(1),
    NUMDOC           VARCHAR(10),
    DESCR            VARCHAR(1000),
    QTDEPARC         INTEGER,
    PARCPAGASATEJAN  INTEGER,
    STN              VARCHAR(30),
    DATA_STN         DATE,
    DTASSI           DATE,
    LEI              VARCHAR(30),
    DTLEI            DATE,
    CONSTRAINT PK_CADDIVIDA_FUNDADA PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_CADDIVIDA_FUNDADA_BALCO ON CADDIVIDA_FUNDADA (BALCO_TCE);



-- Daily allowances paid by a liquidation: departure and return, number of allowances, total value,
-- destination and purpose.
CREATE TABLE TCMCE_DIARIA (
    PKEMP       INTEGER NOT NULL,
    NUMSUB      INTEGER NOT NULL,
    DT_SAIDA    DATE,
    DT_CHEGADA  DATE,
    QTD         INTEGER,
    VLR_TOTAL   NUMERIC(15,2),
    CIDADE      VARCHAR(100),
    MOTIVO      VARCHAR(500)
);
CREATE INDEX IX_TCMCE_DIARIA_LIQ ON TCMCE_DIARIA (PKEMP, NUMSUB);

-- The fund source a RAP commitment is paid from when it differs from its line's.
ALTER TABLE DESPES ADD FRC VARCHAR(3);
