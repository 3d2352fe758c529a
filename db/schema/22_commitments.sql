-- Expense execution up to the liquidation stage: creditors, agreements, commitments (empenhos) with
-- their annulments, liquidations with their reversals, and the fiscal documents of each liquidation.

-- Creditors. CODTIP 1 legal person (INSMF = CNPJ), 2 natural person (INSMF = CPF); INSMF keeps the
-- punctuation it was typed with.
CREATE TABLE DESFOR (
    CODIF   INTEGER NOT NULL,
    CODTIP  SMALLINT,
    INSMF   VARCHAR(20),
    NOME    VARCHAR(100),
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

-- Agreements (convênios) and their fund source.
CREATE TABLE CADCONV (
    CONVENIO   VARCHAR(9) NOT NULL,
    ANO        VARCHAR(4),
    VINGRUPO   VARCHAR(3),
    VINCODIGO  VARCHAR(3),
    CONSTRAINT PK_CADCONV PRIMARY KEY (CONVENIO)
);

-- Commitments and commitment annulments. On an annulment (TPEM "AN" or "DA", VADEM negative) PKEMPA
-- is the commitment annulled. BALCO_TCE is the court expense code preceded by one character; NEMPG_XML,
-- when set, is the number to report instead of NEMPG; NUMLICMOD holds the procurement number in its
-- first four characters and the year in characters 6 to 7; ANO_RESTO is the year of origin of a RAP
-- commitment.
CREATE TABLE DESPES (
    PKEMP                 INTEGER NOT NULL,
    PKEMPA                INTEGER,
    FICHA                 INTEGER,
    NEMPG                 INTEGER,
    NEMPG_XML             VARCHAR(15),
    DATAE                 DATE,
    VADEM                 NUMERIC(15,2),
    SATUA                 NUMERIC(15,2),
    TPEM                  VARCHAR(2),
    ELEMENTO              VARCHAR(2),
    DESDOBRO              VARCHAR(2),
    CATEC                 VARCHAR(20),
    BALCO_TCE             VARCHAR(11),
    CONVENIO              VARCHAR(9),
    CONTRATO              VARCHAR(20),
    CODIF                 INTEGER,
    LICIT                 VARCHAR(40),
    NUMLICMOD             VARCHAR(10),
    PRODU                 VARCHAR(4000),
    CODOBRA               VARCHAR(10),
    CODDIVIDA_FUNDADA     VARCHAR(10),
    VINGRUPO              VARCHAR(3),
    VINCODIGO             VARCHAR(3),
    ESTORNOSEQ_ORDCRONOL  INTEGER,
    ANO_RESTO             VARCHAR(4),
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);
CREATE INDEX IX_DESPES_DATAE ON DESPES (DATAE);
CREATE INDEX IX_DESPES_FICHA_DATAE ON DESPES (FICHA, DATAE);
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);

-- Liquidations and liquidation reversals of the commitments (the accounting product's view; a table
-- here). NUMSUB numbers the liquidations of one commitment; on a reversal (VADEM negative) NUMSUBA is
-- the liquidation reversed. DOC describes the supporting document.
CREATE TABLE VIEWLIQ (
    PKEMP             INTEGER NOT NULL,
    NUMSUB            INTEGER NOT NULL,
    NUMSUBA           INTEGER,
    DATAE             DATE,
    VADEM             NUMERIC(15,2),
    LIQSEQ_ORDCRONOL  INTEGER,
    DOC               VARCHAR(100),
    CONSTRAINT PK_VIEWLIQ PRIMARY KEY (PKEMP, NUMSUB)
);
CREATE INDEX IX_VIEWLIQ_DATAE ON VIEWLIQ (DATAE);

-- Invoices of a liquidation (VALOR negative on a reversal).
CREATE TABLE NOTA (
    PKEMP   INTEGER NOT NULL,
    NUMSUB  INTEGER NOT NULL,
    NOTA    BIGINT,
    SERIE   VARCHAR(10),
    VALOR   NUMERIC(15,2),
    DTLAN   TIMESTAMP
);
CREATE INDEX IX_NOTA_LIQ ON NOTA (PKEMP, NUMSUB);

-- Other fiscal documents of a liquidation; TIPODOC is the court's document type (1 an invoice).
CREATE TABLE VIEWLIQ_DOCFISCAL (
    PKEMP     INTEGER NOT NULL,
    NUMSUB    INTEGER NOT NULL,
    NUMDOC    VARCHAR(30),
    TIPODOC   SMALLINT,
    DATADOC   DATE,
    VALORDOC  NUMERIC(15,2)
);
CREATE INDEX IX_VIEWLIQ_DOCFISCAL_LIQ ON VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB);
