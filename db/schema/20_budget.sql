-- Budget structure of the fiscal year: fund sources, organisation, budget lines of expense and
-- revenue, plan laws and actions, budget parameters and the chart of accounts in the court's layout.

-- Fund sources (vínculos); VINCODIGO_TCE2 holds the court code: use indicator, group, source.
CREATE TABLE VINCODIGO (
    VINGRUPO        VARCHAR(3) NOT NULL,
    VINCODIGO       VARCHAR(3) NOT NULL,
    VINCODIGONOME   VARCHAR(150),
    VINCODIGO_TCE2  VARCHAR(7),
    VINCULADO       CHAR(1),
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO)
);

-- Organisation: organs and units per power, programmes, projects and activities.
CREATE TABLE TABORGAO (
    PODER   VARCHAR(2) NOT NULL,
    ORGAO   VARCHAR(2) NOT NULL,
    NOME    VARCHAR(100),
    CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO)
);

CREATE TABLE TABUNIDADE (
    PODER    VARCHAR(2) NOT NULL,
    ORGAO    VARCHAR(2) NOT NULL,
    UNIDADE  VARCHAR(3) NOT NULL,
    NOME     VARCHAR(100),
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA  VARCHAR(4) NOT NULL,
    NOME      VARCHAR(150),
    OBJETIVO  VARCHAR(1000),
    CLASSIF   SMALLINT,
    PUBLICO   VARCHAR(255),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

CREATE TABLE TABPROJATIV (
    PROJATIV  VARCHAR(4) NOT NULL,
    NOME      VARCHAR(200),
    TIPO      VARCHAR(2),
    UNIDADE   VARCHAR(10),
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

-- Expense budget lines (fichas). CATEC is the economic category with dots ("3.3.90.39.00");
-- EXTRA "N" marks budgetary lines, "S" extra-budgetary ones; BALCO of RAP lines begins with "3211".
CREATE TABLE DESDIS (
    FICHA       INTEGER NOT NULL,
    EMPRESA     INTEGER,
    PODER       VARCHAR(2),
    ORGAO       VARCHAR(2),
    UNIDADE     VARCHAR(3),
    FUNCAO      VARCHAR(2),
    SUBFUNCAO   VARCHAR(3),
    PROGRAMA    VARCHAR(4),
    PROJATIV    VARCHAR(4),
    CATEC       VARCHAR(20),
    CATEGORIA   VARCHAR(1),
    GRUPO       VARCHAR(1),
    MODALIDADE  VARCHAR(2),
    ELEMENTO    VARCHAR(2),
    VINGRUPO    VARCHAR(3),
    VINCODIGO   VARCHAR(3),
    DOTAC       NUMERIC(15,2) DEFAULT 0,
    CREDITO     VARCHAR(2),
    EXTRA       CHAR(1) DEFAULT 'N',
    BALCO       VARCHAR(18),
    COD_TCE     VARCHAR(20),
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);
CREATE INDEX IX_DESDIS_EMPRESA ON DESDIS (EMPRESA);
CREATE INDEX IX_DESDIS_UNIDADE ON DESDIS (PODER, ORGAO, UNIDADE);
CREATE INDEX IX_DESDIS_PROGRAMA ON DESDIS (PROGRAMA);
CREATE INDEX IX_DESDIS_PROJATIV ON DESDIS (PROJATIV);

-- Expense budget per entity, project/activity and nature.
CREATE TABLE DESORC (
    EMPRESA     INTEGER,
    VINCODIGO   VARCHAR(3),
    CATEGORIA   VARCHAR(1),
    GRUPO       VARCHAR(1),
    MODALIDADE  VARCHAR(2),
    PROJATIV    VARCHAR(4),
    DOTAC       NUMERIC(15,2) DEFAULT 0
);
CREATE INDEX IX_DESORC_EMPRESA ON DESORC (EMPRESA);

-- Revenue codes; COD_TCE is the class digit "4" followed by the 12-digit court revenue code.
CREATE TABLE RECTAB (
    CODRE    VARCHAR(13) NOT NULL,
    NOMRE    VARCHAR(60),
    COD_TCE  VARCHAR(20),
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- Revenue budget per entity and revenue code.
CREATE TABLE RECORC (
    EMPRESA    INTEGER,
    CODRE      VARCHAR(13),
    VINCODIGO  VARCHAR(3),
    TOTOR      NUMERIC(15,2) DEFAULT 0
);
CREATE INDEX IX_RECORC_EMPRESA ON RECORC (EMPRESA);

-- Revenue budget lines and the changes of their forecast.
CREATE TABLE RECDIS (
    FICHA      INTEGER NOT NULL,
    EMPRESA    INTEGER,
    CODRE      VARCHAR(13),
    VINGRUPO   VARCHAR(3),
    VINCODIGO  VARCHAR(3),
    TOTOR      NUMERIC(15,2) DEFAULT 0,
    EXTRA      CHAR(1) DEFAULT 'N',
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);
CREATE INDEX IX_RECDIS_EMPRESA ON RECDIS (EMPRESA);
CREATE INDEX IX_RECDIS_CODRE ON RECDIS (CODRE);

CREATE TABLE RECALP (
    FICHA  INTEGER,
    DTLAN  DATE,
    VALOR  NUMERIC(15,2)
);
CREATE INDEX IX_RECALP_FICHA ON RECALP (FICHA);

-- Multi-year plan (PPA) and guidelines law (LDO): laws, programmes and actions.
CREATE TABLE PPA_CADASTRO (
    CODLEI   INTEGER,
    MODULO   VARCHAR(3),
    LEI      VARCHAR(20),
    DTLEI    DATE,
    DTAPROV  DATE,
    DTPUBL   DATE,
    ANOINI   SMALLINT,
    ANOFIM   SMALLINT,
    DTENVIO  DATE
);

CREATE TABLE PPA_PROGRAMA (
    CODPROG         INTEGER NOT NULL,
    CODLEI          INTEGER,
    CODLEI_LDO      INTEGER,
    CODLEI_SUBTIPO  INTEGER,
    PROGRAMA        VARCHAR(4),
    PPA             CHAR(1),
    LDO             CHAR(1),
    JUSTIF          VARCHAR(1000),
    CONSTRAINT PK_PPA_PROGRAMA PRIMARY KEY (CODPROG)
);

CREATE TABLE PPA_ACOES (
    CODACAO    INTEGER,
    CODPROG    INTEGER,
    EMPRESA    INTEGER,
    PODER      VARCHAR(2),
    ORGAO      VARCHAR(2),
    UNIDADE    VARCHAR(3),
    FUNCAO     VARCHAR(2),
    SUBFUNCAO  VARCHAR(3),
    PROJATIV   VARCHAR(4),
    ANO1       NUMERIC(15,2),
    ANO2       NUMERIC(15,2),
    ANO3       NUMERIC(15,2),
    ANO4       NUMERIC(15,2),
    META1      NUMERIC(15,2),
    META2      NUMERIC(15,2),
    META3      NUMERIC(15,2),
    META4      NUMERIC(15,2)
);

-- Budget parameters (one row): budget law, opening decree, percentage for supplementary credits.
CREATE TABLE PARAMORC (
    LEI           VARCHAR(20),
    DTLEI         DATE,
    DTPUBLICACAO  DATE,
    PERCE         NUMERIC(7,2),
    DECABERTURA   INTEGER,
    DATAABERTURA  DATE
);

-- Chart of accounts of the database in the court's layout (digits laid out by the nine-level mask).
CREATE TABLE CONPLA_TCE (
    BALCO       VARCHAR(18) NOT NULL,
    TITCO       VARCHAR(250),
    TIPO        CHAR(1),
    D_C         CHAR(1),
    GRUPO       CHAR(1),
    USUARIO     CHAR(1),
    ESPECIFIC   VARCHAR(50),
    FUNCAO      BLOB SUB_TYPE 1,
    N1          VARCHAR(18),
    N2          VARCHAR(18),
    N3          VARCHAR(18),
    N4          VARCHAR(18),
    N5          VARCHAR(18),
    N6          VARCHAR(18),
    N7          VARCHAR(18),
    N8          VARCHAR(18),
    N9          VARCHAR(18),
    N10         VARCHAR(18),
    CODIGO_TCE  VARCHAR(20),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

-- The court's chart of accounts keyed by the 13-digit mask; RPPS "S" for pension-regime accounts.
CREATE TABLE CONPLA_TCE_MASCARA (
    MASCARA  VARCHAR(13) NOT NULL,
    TITCO    VARCHAR(250),
    TIPO     CHAR(1),
    RPPS     CHAR(1)
);
