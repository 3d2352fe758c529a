-- Fund-tie groups of VINCODIGO, and the court's fund sources, loaded once from the court table
-- PR_FONTESRECURSOS.XML (same fields in the same order) when the fund-source relation first opens.
CREATE TABLE VINGRUPO (
    VINGRUPO       VARCHAR(3) NOT NULL,
    VINGRUPONOME   VARCHAR(100),
    CONSTRAINT PK_VINGRUPO PRIMARY KEY (VINGRUPO)
);

CREATE TABLE FONTES_TCE (
    FONTERECURSO       VARCHAR(10),
    IDUSO              INTEGER NOT NULL,
    GRUPO              INTEGER NOT NULL,
    CODIGO             VARCHAR(4) NOT NULL,
    ANO                INTEGER,
    DESCRICAO          VARCHAR(255),
    PERMITEALTERACAO   VARCHAR(1),
    CATEG_DESTINACOES  VARCHAR(255),
    OBS                VARCHAR(255)
);
CREATE INDEX IX_FONTES_TCE_FONTE ON FONTES_TCE (FONTERECURSO);

-- Local expense categories; COD_TCE is the category type, "1" to "17".
CREATE TABLE TABCATEC (
    CATEGORIA   VARCHAR(1) NOT NULL,
    GRUPO       VARCHAR(1),
    MODALIDADE  VARCHAR(2),
    ELEMENTO    VARCHAR(2),
    DESDOBRO    VARCHAR(2),
    NOME        VARCHAR(60),
    CATEC       VARCHAR(12),
    COD_TCE     VARCHAR(2)
);
CREATE INDEX IX_TABCATEC_KEY ON TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO);

-- The breakdown of an appropriation's category, the fifth key to TABCATEC.
ALTER TABLE DESDIS ADD DESDOBRO VARCHAR(2);
