-- What the maintenance tools keep in the accounting database.

-- The month up to which the product's entries are closed for the court (the sequences tool does not
-- renumber a bimester already sent).
ALTER TABLE CADCLI ADD TRAVA DATE;

-- The settlements of remaining payables of each entity, numbered in one chronological sequence:
-- TPBAIXA "P" a payment (CHAVE = RATEIO_PAGAMENTO.ID), "C" a cancelled commitment (CHAVE = PKEMP).
CREATE TABLE TCEPR_BXRAP (
    EMPRESA  INTEGER NOT NULL,
    TPBAIXA  CHAR(1) NOT NULL,
    CHAVE    VARCHAR(20) NOT NULL,
    DATAE    DATE NOT NULL,
    SEQ      INTEGER
);
CREATE INDEX IX_TCEPR_BXRAP_EMPRESA_DATAE ON TCEPR_BXRAP (EMPRESA, DATAE);
