-- Changes of the expense budget during the year: the decrees that open additional credits, the
-- change of each budget line under a decree, and the register of exceptions to the limit of
-- additional credits.

-- Decrees of budget change and the law that authorises each one.
CREATE TABLE CADDECRETO (
    DECRETO  INTEGER NOT NULL,
    DTLAN    DATE,
    DATAPUB  DATE,
    LEI      VARCHAR(20),
    DTLEI    DATE,
    CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

-- Exceptions to the limit of additional credits: EXCLULIM "S" when a credit under this code does
-- not count against the limit, with the law type and article that allow it.
CREATE TABLE DESALD_EXCECAO_JUST (
    CODJUST        VARCHAR(3) NOT NULL,
    TIPOEXCLU      INTEGER,
    EXCLULIM       CHAR(1),
    TIPOLEI        VARCHAR(3),
    ARTIGO         VARCHAR(20),
    JUSTIFICATIVA  VARCHAR(2000),
    AUTPERC        NUMERIC(5,2),
    CONSTRAINT PK_DESALD_EXCECAO_JUST PRIMARY KEY (CODJUST)
);

-- Budget changes per line and decree; VALOR is negative for reductions. IE is the kind of resource
-- that covers the credit: "1" annulment of appropriations, "2" excess of revenue, "3" financial
-- surplus, "4" credit operation.
CREATE TABLE DESALD (
    NLANC         INTEGER NOT NULL,
    FICHA         INTEGER NOT NULL,
    DECRETO       INTEGER,
    DTLAN         DATE,
    VALOR         NUMERIC(15,2) DEFAULT 0,
    IE            CHAR(1),
    EXCECAO_JUST  VARCHAR(3),
    CONSTRAINT PK_DESALD PRIMARY KEY (NLANC)
);

CREATE INDEX IX_DESALD_FICHA ON DESALD (FICHA, DTLAN);
-- The changes up to a date, of every line (the balances of the lines on the annulment dates).
CREATE INDEX IX_DESALD_DTLAN ON DESALD (DTLAN);
CREATE INDEX IX_DESALD_DECRETO ON DESALD (DECRETO);
CREATE INDEX IX_CADDECRETO_LEI ON CADDECRETO (LEI);
