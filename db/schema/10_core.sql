-- The client record and the entities of the fiscal year's accounting database.

CREATE TABLE CADCLI (
    CLNT1        VARCHAR(100),
    ENDERE       VARCHAR(100),
    CIDADE       VARCHAR(60),
    CGC          VARCHAR(18),
    EST          CHAR(2),
    CIDADE_IBGE  VARCHAR(7),
    MEXER        CHAR(4),
    TRAVAFINAL   DATE,
    BLOQBANCO    CHAR(1) DEFAULT 'N',
    BLOQNOME     VARCHAR(60),
    BLOQMSG      VARCHAR(200)
);

CREATE TABLE TABEMPRESA (
    EMPRESA    INTEGER NOT NULL,
    NOME       VARCHAR(100),
    CODAUDESP  VARCHAR(7),
    TIPO       CHAR(1),
    ADM        CHAR(1) DEFAULT 'D',
    CNPJ       VARCHAR(18),
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

CREATE TABLE LOGO (
    LOGO BLOB SUB_TYPE 0
);
