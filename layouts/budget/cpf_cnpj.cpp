/*
 * Removes punctuation and surrounding blanks from a document number, chooses the CPF or CNPJ rule
 * by the remaining length, and checks both check digits with one mod-11 routine given that rule's
 * weights.
 */
#include "layouts/budget/cpf_cnpj.h"

#include <algorithm>
#include <string>

namespace korval::layouts {
namespace {

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool one_repeated_digit(std::string_view s) {
    // Callers check the length first; on an empty view the lambda never runs, so front() is never
    // read.
    return std::all_of(s.begin(), s.end(), [&](char c) { return c == s.front(); });
}

// Check digit of the first `count` digits with the given weights: 11 - (sum mod 11), and 0 when
// that gives 10 or 11.
int check_digit(std::string_view digits, const int* weights, std::size_t count) {
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += (digits[i] - '0') * weights[i];
    // For "12345678909", the first nine digits times 10..2 sum to 210, and 210 mod 11 = 1 gives
    // 10, so the digit is 0.
    int d = 11 - sum % 11;
    return d >= 10 ? 0 : d;
}

} // namespace

bool valida_cpf(std::string_view d) {
    if (d.size() != 11 || !all_digits(d) || one_repeated_digit(d)) return false;
    static constexpr int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    // The second digit also weighs the first check digit: 1234567890 times 11..2 sum to 255, which
    // gives 9.
    return check_digit(d, w1, 9) == d[9] - '0' && check_digit(d, w2, 10) == d[10] - '0';
}

bool valida_cnpj(std::string_view d) {
    if (d.size() != 14 || !all_digits(d) || one_repeated_digit(d)) return false;
    static constexpr int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return check_digit(d, w1, 12) == d[12] - '0' && check_digit(d, w2, 13) == d[13] - '0';
}

bool valida_cpf_cnpj(std::string_view document) {
    std::string digits;
    digits.reserve(document.size());
    for (char c : document)
        if (c != '.' && c != '-' && c != '/') digits.push_back(c);
    auto first = digits.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    // Blanks inside the number are kept, and all_digits then rejects them.
    digits = digits.substr(first, digits.find_last_not_of(" \t") - first + 1);
    // Twelve or thirteen digits go to the CNPJ rule and fail its length check.
    return digits.size() <= 11 ? valida_cpf(digits) : valida_cnpj(digits);
}

} // namespace korval::layouts
