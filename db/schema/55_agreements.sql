-- Agreements (convênios) under which the entity receives transfers, their amendment terms, the bank
-- accounts that receive them and the revenue entries of the year.

-- The agreement register. TIPO is kept as text; 4, 5 and 6 are the agreements the court receives.
-- CONTA is the receiving bank account, CODRE the revenue code of its transfers, CODIF_CONC the grantor.
ALTER TABLE CADCONV
    ADD NUMCONV             VARCHAR(20),
    ADD TIPO                VARCHAR(2),
    ADD CONTA               INTEGER,
    ADD CODRE               VARCHAR(13),
    ADD CODIF               INTEGER,
    ADD CODIF_CONC          INTEGER,
    ADD EMPRESA             INTEGER,
    ADD DATA                DATE,
    ADD DTVENC              DATE,
    ADD DTPUB               DATE,
    ADD NUMEDICAOPUB        VARCHAR(10),
    ADD VALOR               NUMERIC(15,2),
    ADD VALORCONTRAPARTIDA  NUMERIC(15,2),
    ADD ESPECIF             VARCHAR(2000);
CREATE INDEX IX_CADCONV_EMPRESA ON CADCONV (EMPRESA);

-- Amendment terms of an agreement; DTLAN is the date the term was registered.
CREATE TABLE CADCONVADITAMENTO (
    CONVENIO          VARCHAR(9) NOT NULL,
    TERMO             VARCHAR(20),
    DATAENCERRAMENTO  DATE,
    DTLAN             DATE,
    DESCRICAO         VARCHAR(2000),
    VALOR             NUMERIC(15,2)
);
CREATE INDEX IX_CADCONVADITAMENTO_CONVENIO ON CADCONVADITAMENTO (CONVENIO);
CREATE INDEX IX_CADCONVADITAMENTO_DTLAN ON CADCONVADITAMENTO (DTLAN);


CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);
