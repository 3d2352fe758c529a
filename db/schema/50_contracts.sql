-- Contracts of the entities: the contract with its budget lines and signatories, its amendment terms,
-- and the licitations (CADLIC) a contract refers to.
--
-- CONTRATOS.CODIGO begins with the four-digit sequence of the contract ("0001/2012"); the part before
-- "/" is the contract's code. NUMLICMOD is the licitation number within its modality: four digits, a
-- slash and the last two digits of the year ("0012/12"). MODALI and FLEGAL are the licitation modality
-- and the legal basis as typed; TIPOANU not null marks an annulled contract.
CREATE TABLE CONTRATOS (
    CODIGO               VARCHAR(20) NOT NULL,
    CONTRATONUM          VARCHAR(20),
    EMPRESA              INTEGER,
    CODIF                INTEGER,
    ANO                  VARCHAR(4),
    DTASSI               DATE,
    DTPUBL               DATE,
    VEICPUB              VARCHAR(100),
    GARANT               VARCHAR(2),
    ATAREGPRECO          CHAR(1) DEFAULT 'N',
    TIPOCO               VARCHAR(2),
    OBJETO               VARCHAR(1000),
    VIGENI               DATE,
    VIGENF               DATE,
    REGEXE               VARCHAR(2),
    VALCON               NUMERIC(15,2),
    MULTA_RESCISORIA     VARCHAR(500),
    MULTA_INADIMPLENCIA  VARCHAR(500),
    FORPAG               VARCHAR(1000),
    SUBCON               CHAR(1) DEFAULT 'N',
    NUMLIC               INTEGER,
    MODALI               VARCHAR(40),
    FLEGAL               VARCHAR(100),
    NUMLICMOD            VARCHAR(10),
    NPROLI               VARCHAR(20),
    TIPOANU              VARCHAR(2),
    CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_CONTRATOS_EMPRESA ON CONTRATOS (EMPRESA);
CREATE INDEX IX_CONTRATOS_DTASSI ON CONTRATOS (DTASSI);

-- Budget lines of a contract. CODLO: power (2), organ (2), unit (2); CFPRO: function, subfunction,
-- programme and project/activity as "04.122.0002.2001"; CATEC: "3.3.90.39".
CREATE TABLE CONTRATOS_DOTACAO (
    CONTRATO  VARCHAR(20) NOT NULL,
    CODLO     VARCHAR(6),
    CFPRO     VARCHAR(16),
    CATEC     VARCHAR(20)
);
CREATE INDEX IX_CONTRATOS_DOTACAO_CONTRATO ON CONTRATOS_DOTACAO (CONTRATO);

-- Signatories of a contract (CPF as typed, with its punctuation).
CREATE TABLE CPFCONTRATOS (
    CONTRATO  VARCHAR(20) NOT NULL,
    CPF       VARCHAR(14),
    NOME      VARCHAR(100)
);
CREATE INDEX IX_CPFCONTRATOS_CONTRATO ON CPFCONTRATOS (CONTRATO);

-- Amendment terms of a contract. TERMO is the term number, a slash and more ("2/2012"); DTLAN the
-- date the term was registered.
CREATE TABLE CONTRATOSADITAMENTO (
    CONTRATO          VARCHAR(20) NOT NULL,
    TERMO             VARCHAR(20),
    TIPOHIST          VARCHAR(20),
    VALOR             NUMERIC(15,2),
    DATAENCERRAMENTO  DATE,
    DTLAN             DATE,
    DTPUBLICACAO      DATE,
    DESCRICAO         VARCHAR(2000)
);
CREATE INDEX IX_CONTRATOSADITAMENTO_CONTRATO ON CONTRATOSADITAMENTO (CONTRATO);
CREATE INDEX IX_CONTRATOSADITAMENTO_DTLAN ON CONTRATOSADITAMENTO (DTLAN);

