-- The court's chart of accounts per state and year, as the court tables database (TCE.FDB) holds it;
-- the accounting database carries a copy that the account search reads for the current-account detail.
CREATE TABLE PLANO_TCE (
    UF         CHAR(2),
    ANO        CHAR(4),
    CONTA      VARCHAR(18),
    DESCR      VARCHAR(90),
    NATUR      CHAR(1),
    TIPO       CHAR(1),
    ESPECIFIC  VARCHAR(50)
);
CREATE INDEX IX_PLANO_TCE_UF_ANO ON PLANO_TCE (UF, ANO);

-- Accounts grouped for the current-account detail of the account search.
CREATE TABLE GRUPO (
    CONTA  VARCHAR(18)
);
