-- Public procurement as the purchasing module keeps it: the licitations, the suppliers invited to each
-- with their tax certificates and partners, the items quoted, the budget lines of the items, and the
-- licitation commissions with their members.

-- State registration and state of a supplier.
ALTER TABLE DESFOR ADD INEST VARCHAR(20);
ALTER TABLE DESFOR ADD UF CHAR(2);

-- Licitations. NUMLIC is the internal key (NLICITACAO of CADLICITACAO); NUMPRO the number of the
-- procedure within its modality; LICIT the modality as a text ("PREGÃO PRESENCIAL", "MAT / SERV -
-- CONVITE", ...). COMP is the state: 1 and 2 in progress, 3 homologated, 4 closed otherwise (deserted,
-- revoked, annulled). DISCR7 is the evaluation type, DISCR the object, DISCR9 the payment terms;
-- VALOR1, when set, is the value after the closing. The PARECER columns describe the legal opinion;
-- PRAZOEX is the execution term in days (PRAZOEXTP "D") or months ("M").
CREATE TABLE CADLIC (
    NUMLIC            VARCHAR(7) NOT NULL,
    NUMPRO            INTEGER,
    ANO               VARCHAR(4),
    LICIT             VARCHAR(40),
    REGISTROPRECO     CHAR(1) DEFAULT 'N',
    DATAE             TIMESTAMP,
    DTPUB             TIMESTAMP,
    NOMPUBL           VARCHAR(60),
    DTENV             TIMESTAMP,
    DTENC             TIMESTAMP,
    DTHOM             TIMESTAMP,
    DTADJ             TIMESTAMP,
    COMP              INTEGER,
    DISCR7            VARCHAR(40),
    OBRA              CHAR(1) DEFAULT 'N',
    EXECUCAO_OBRA     VARCHAR(40),
    DISCR             VARCHAR(1024),
    DISCR9            VARCHAR(200),
    VALOR             NUMERIC(15,2),
    VALOR1            NUMERIC(15,2),
    MOTIVO            VARCHAR(250),
    ESPECIETCE        INTEGER,
    PARECER           CHAR(1),
    PARECERRESP       VARCHAR(100),
    PARECERRESPTPDOC  CHAR(1),
    PARECERRESPDOC    VARCHAR(14),
    PARECERDT         DATE,
    PRAZOEX           VARCHAR(4),
    PRAZOEXTP         CHAR(1),
    CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);
CREATE INDEX IX_CADLIC_DATAE ON CADLIC (DATAE);
CREATE INDEX IX_CADLIC_DTENC ON CADLIC (DTENC);
CREATE INDEX IX_CADLIC_DTHOM ON CADLIC (DTHOM);

-- Tax certificates of suppliers (FGTS and INSS regularity).
CREATE TABLE DESFORCRC (
    CODCRC      INTEGER NOT NULL,
    CODIF       INTEGER,
    DOCNUMCRC   VARCHAR(30),
    DATAEMICRC  DATE,
    DATAFIM     DATE,
    CONSTRAINT PK_DESFORCRC PRIMARY KEY (CODCRC)
);

-- Suppliers invited to (or taking part in) a licitation, with the certificates they presented.
CREATE TABLE PROLIC (
    NUMLIC       VARCHAR(7) NOT NULL,
    CODIF        INTEGER NOT NULL,
    CODCRC_FGTS  INTEGER,
    CODCRC_INSS  INTEGER,
    CONSTRAINT PK_PROLIC PRIMARY KEY (NUMLIC, CODIF)
);
CREATE INDEX IX_PROLIC_CODIF ON PROLIC (CODIF);

-- Partners of a supplier; CODIF_SOCIO is the partner's own supplier record. TIPOREGISTRO and
-- CARGOSOCIO are the court's codes of the register and of the partner's role.
CREATE TABLE DESFOR_SOCIOS (
    CODIF          INTEGER NOT NULL,
    CODIF_SOCIO    INTEGER NOT NULL,
    DT_JUNTACOMER  DATE,
    NUMREGISTRO    VARCHAR(15),
    TIPOREGISTRO   VARCHAR(1),
    CARGOSOCIO     VARCHAR(2),
    CONSTRAINT PK_DESFOR_SOCIOS PRIMARY KEY (CODIF, CODIF_SOCIO)
);

-- Products.
CREATE TABLE CADEST (
    CADPRO  VARCHAR(20) NOT NULL,
    DISC1   VARCHAR(1024),
    CONSTRAINT PK_CADEST PRIMARY KEY (CADPRO)
);

-- Items quoted by a supplier in a licitation: unit value, quantity and total; SUBEM is the supplier's
-- classification for the item (1 the winner). ITEM_MASK, when set, is the item number as the
-- licitation shows it.
CREATE TABLE CADPRO (
    NUMLIC     VARCHAR(7) NOT NULL,
    CODIF      INTEGER NOT NULL,
    ITEM       INTEGER NOT NULL,
    ITEM_MASK  VARCHAR(10),
    CADPRO     VARCHAR(20),
    VAUN1      NUMERIC(15,4),
    QUAN1      NUMERIC(15,3),
    VATO1      NUMERIC(15,2),
    SUBEM      INTEGER,
    CONSTRAINT PK_CADPRO PRIMARY KEY (NUMLIC, CODIF, ITEM)
);

-- Items of a licitation with the budget line (ficha) that will pay for them.
CREATE TABLE CADPROLIC (
    NUMLIC  VARCHAR(7) NOT NULL,
    ITEM    INTEGER NOT NULL,
    FICHA   INTEGER,
    CONSTRAINT PK_CADPROLIC PRIMARY KEY (NUMLIC, ITEM)
);

-- Licitation commissions (TIPO "E" standing, "P" permanent, "S" special, "L" auctioneer, "G" bidding
-- officer) with the act that named them and its term, their members, and the commission of each
-- licitation.
CREATE TABLE COMISSAO (
    CODCOMISS  INTEGER NOT NULL,
    PORTARIA   VARCHAR(7),
    DATA       DATE,
    TIPO       CHAR(1),
    DT_INI_PI  DATE,
    DT_FIM_PI  DATE,
    CONSTRAINT PK_COMISSAO PRIMARY KEY (CODCOMISS)
);
CREATE INDEX IX_COMISSAO_DATA ON COMISSAO (DATA);

CREATE TABLE MEMBROS (
    CODCOMISS  INTEGER NOT NULL,
    CPF        VARCHAR(14),
    NOME       VARCHAR(80),
    CARGO      VARCHAR(50),
    CARGOTP    VARCHAR(40)
);
CREATE INDEX IX_MEMBROS_CODCOMISS ON MEMBROS (CODCOMISS);

CREATE TABLE LICITCOMISS (
    NUMLIC     VARCHAR(7) NOT NULL,
    CODCOMISS  INTEGER NOT NULL,
    CONSTRAINT PK_LICITCOMISS PRIMARY KEY (NUMLIC, CODCOMISS)
);
