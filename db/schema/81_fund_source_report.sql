-- The actions of the projects and activities, the action of each expense allocation, the resource
-- description of a bank account and the name of an agreement (the fund-source report lists them).
CREATE TABLE TABACAO (
    PROJATIV  VARCHAR(4) NOT NULL,
    ACAO      VARCHAR(4) NOT NULL,
    NOME      VARCHAR(200),
    CONSTRAINT PK_TABACAO PRIMARY KEY (PROJATIV, ACAO)
);
ALTER TABLE DESDIS ADD ACAO VARCHAR(4);
ALTER TABLE DESCON ADD RECUR VARCHAR(60);
ALTER TABLE CADCONV ADD NOME VARCHAR(150);
