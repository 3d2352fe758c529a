-- Fixed assets: asset types, write-off types and movement types with the court's codes, the asset
-- register, the movements of each asset, and the commitments the acquisitions were paid by.

-- Asset types; CODIGO_TCE_TIP is the court's asset type (TCEPR_TIPO_BENS.XML).
CREATE TABLE PT_CADTIP (
    CODIGO_TIP      INTEGER NOT NULL,
    DESCRICAO_TIP   VARCHAR(100),
    CODIGO_TCE_TIP  VARCHAR(10),
    CONSTRAINT PK_PT_CADTIP PRIMARY KEY (CODIGO_TIP)
);

-- Write-off types; CODIGO_TCE_BAI is the court's write-off type (TCEPR_TIPO_BAIXA_BENS.XML), the
-- operation type of a write-off in the court's files.
CREATE TABLE PT_CADBAI (
    CODIGO_BAI      INTEGER NOT NULL,
    DESCRICAO_BAI   VARCHAR(100),
    CODIGO_TCE_BAI  VARCHAR(10),
    CONSTRAINT PK_PT_CADBAI PRIMARY KEY (CODIGO_BAI)
);

-- Movement types: A acquisition, T transfer, R revaluation, B write-off.
CREATE TABLE PT_TIPOMOV (
    CODIGO_TMV     CHAR(1) NOT NULL,
    DESCRICAO_TMV  VARCHAR(150),
    CONSTRAINT PK_PT_TIPOMOV PRIMARY KEY (CODIGO_TMV)
);

-- The asset register. CHAPA_PAT is the tag number; CODIGO_CPL_PAT the asset's account (a BALCO of
-- CONPLA_TCE, whose CODIGO_TCE the account-type relation fills with the court's account type,
-- TCEPR_TIPO_CONTAS_BENS.XML); LEI_PAT and DATA_LEI_PAT the act of incorporation; ENVIATCE_PAT 'S' or
-- NULL when the asset is reported to the court; DATAE_PAT the date of entry.
CREATE TABLE PT_CADPAT (
    CODIGO_PAT      INTEGER NOT NULL,
    DISCR_PAT       VARCHAR(250),
    CHAPA_PAT       VARCHAR(30),
    CODIGO_TIP_PAT  INTEGER,
    CODIGO_CPL_PAT  VARCHAR(18),
    DATA_LEI_PAT    DATE,
    LEI_PAT         VARCHAR(30),
    ENVIATCE_PAT    CHAR(1),
    DATAE_PAT       DATE,
    CONSTRAINT PK_PT_CADPAT PRIMARY KEY (CODIGO_PAT)
);

-- Movements of the assets. INCORPORA_MOV 'S' on a transfer that incorporates the asset; VALOR_MOV
-- negative on a devaluation; CODIGO_BAI_MOV the write-off type of a write-off; DOCUMENTO_MOV and
-- DTDOCUM_MOV the movement's supporting document.
CREATE TABLE PT_MOVBEM (
    CODIGO_MOV      INTEGER NOT NULL,
    CODIGO_PAT_MOV  INTEGER NOT NULL,
    TIPO_MOV        CHAR(1),
    INCORPORA_MOV   CHAR(1),
    VALOR_MOV       NUMERIC(15,2),
    DATA_MOV        DATE,
    CODIGO_BAI_MOV  INTEGER,
    DTDOCUM_MOV     DATE,
    DOCUMENTO_MOV   VARCHAR(20),
    CONSTRAINT PK_PT_MOVBEM PRIMARY KEY (CODIGO_MOV)
);
CREATE INDEX IX_PT_MOVBEM_DATA ON PT_MOVBEM (DATA_MOV);
CREATE INDEX IX_PT_MOVBEM_PAT ON PT_MOVBEM (CODIGO_PAT_MOV);

-- The commitments of an asset: PKEMP_PTE the commitment (DESPES.PKEMP), NEMPG_PTE and ANOEMP_PTE its
-- number and year as typed in the asset module.
CREATE TABLE PT_CADPAT_EMPEN (
    CODIGO_PTE      INTEGER NOT NULL,
    CODIGO_PAT_PTE  INTEGER NOT NULL,
    PKEMP_PTE       INTEGER,
    NEMPG_PTE       VARCHAR(15),
    ANOEMP_PTE      VARCHAR(4),
    CONSTRAINT PK_PT_CADPAT_EMPEN PRIMARY KEY (CODIGO_PTE)
);
CREATE INDEX IX_PT_CADPAT_EMPEN_PKEMP ON PT_CADPAT_EMPEN (PKEMP_PTE);
CREATE INDEX IX_PT_CADPAT_EMPEN_PAT ON PT_CADPAT_EMPEN (CODIGO_PAT_PTE);

-- The amount annulled of a commitment, as the accounting product keeps it on the commitment.
ALTER TABLE DESPES ADD ANULA NUMERIC(15,2) DEFAULT 0;
CREATE INDEX IX_DESPES_ELEMENTO_DATAE ON DESPES (ELEMENTO, DATAE);
