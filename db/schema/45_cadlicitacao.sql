-- The licitations as the purchasing module numbers them: the list offered for a licitation resend.
-- PROCLIC is the process number "NNNNNN/YY"; NLICITACAO the internal number (NUMLIC of CADLIC), whose
-- digits 6 and 7 are the two-digit year; MODLIC the modality code; LICITACAO the number within the
-- modality.

CREATE TABLE CADLICITACAO (
    PROCLIC     VARCHAR(9),
    NLICITACAO  INTEGER NOT NULL,
    MODLIC      VARCHAR(4),
    LICITACAO   VARCHAR(20),
    CONSTRAINT PK_CADLICITACAO PRIMARY KEY (NLICITACAO)
);
