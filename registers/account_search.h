#pragma once
// The account search (Tfrmlocalizabalco): the accounts of CONPLA_TCE with their balances, searched in
// memory by system, description, code prefix and current-account detail. The caller may restrict the
// list to some accounts; the "accounts inserted by the user" check box replaces that restriction while
// ticked and gives it back when cleared.
#include "data/database.h"
#include "data/decimal.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korval::reg {

struct SearchAccount {
    std::string balco, tipo, titco, d_c, grupo, especific, usuario, funcao;
};

struct AccountSearchCriteria {
    std::string sistema;   // "Sistema": accounts of this GRUPO or with an empty GRUPO
    std::string descricao; // "Descrição": words split at ";", the first a prefix, the others anywhere
    std::string codigo;    // "Codigo": a prefix of BALCO (blanks trimmed)
    std::string especific; // "Detalhamento (Conta  Corrente)"
};

class AccountSearch {
  public:
    // Every account ordered by BALCO.
    static AccountSearch load(const db::Connection& conn);
    const std::vector<SearchAccount>& accounts() const { return accounts_; }

    // The caller's restriction to some accounts (nothing: all).
    void set_caller_filter(std::optional<std::set<std::string>> balcos) { caller_ = std::move(balcos); }
    // "Filtrar contas inseridas pelo usuário".
    void set_user_only(bool on) { user_only_ = on; }
    bool user_only() const { return user_only_; }

    // Positions of the accounts that meet the criteria and the filter in force.
    std::vector<std::size_t> search(const AccountSearchCriteria& criteria) const;

    // The systems for the "Sistema" combo.
    static std::vector<std::string> systems(const db::Connection& conn);
    // The current-account details of the court accounts that have one, for "Detalhamento (Conta
    // Corrente)", in order.
    static std::vector<std::string> details(const db::Connection& conn);
    // Balance (debits - credits) per account, of one entity or of all.
    static std::map<std::string, Decimal> balances(const db::Connection& conn, std::optional<int> entity);

  private:
    std::vector<SearchAccount> accounts_;
    std::optional<std::set<std::string>> caller_;
    bool user_only_ = false;
};

} // namespace korval::reg
