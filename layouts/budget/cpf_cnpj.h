#pragma once
// VALIDA_CPF_CNPJ: whether a document number passes the check-digit rule of the federal taxpayer
// registers, the CPF (natural persons, 11 digits) or the CNPJ (legal persons, 14 digits).
#include <string_view>

namespace korval::layouts {

// A text of up to 11 characters is checked as a CPF, a longer one as a CNPJ. Blanks around the text
// and the punctuation of the usual written forms (".", "-", "/") are ignored, and the choice between
// the two rules is made on the text without them, so "123.456.789-09" is a CPF. After that the text
// must be exactly 11 (CPF) or 14 (CNPJ) digits; any other character or length is invalid, and so is a
// number made of one repeated digit ("00000000000"), which the registers never issue although it
// passes the arithmetic.
bool valida_cpf_cnpj(std::string_view document);

// The two rules on their own, for texts that are digits only.
bool valida_cpf(std::string_view digits);
bool valida_cnpj(std::string_view digits);

} // namespace korval::layouts
