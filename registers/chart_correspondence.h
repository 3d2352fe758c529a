#pragma once
// The correspondence between the entity's chart of accounts (CONPLA_TCE) and the court's chart
// (PLANO_TCE of the court tables database): every account may carry the court account in CODIGO_TCE.
// The rows are held in memory; the group filter and the court chart search work on them, so a search
// text is only text. Links gather in a change log until they are saved together.
#include "data/database.h"
#include "data/ini.h"
#include "registers/edit_log.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace korval::reg {

// Settings of the second connection (ConexaoTCE) to the court tables database, from section
// KORVAL2012 of the INI: TCE_SERVIDOR (default "localhost"; empty: the file is opened locally),
// TCE_PORTA ("3055"), TCE_BANCO ("C:\ORBE_8\TABDEF\TCE.FDB"), TCE_USUARIO ("vdaorbe8"),
// TCE_SENHA ("wkzt"); the client library is the one of the main connection (ORBE/DLL).
db::Settings court_connection_settings(const IniFile& ini);

struct ChartAccount {
    std::string balco, titco, d_c, grupo, codigo_tce;
};

struct CourtAccount {
    std::string conta, descr, natur, tipo;
};

// "Tipo de Conta Contábil": Todas, Orçamento, Financeiro, Patrimonial, Variação.
enum class AccountGroup { All, Budget, Financial, Patrimonial, Variation };
// The search combo of the court chart: "Código da Conta", "Título da Conta ".
enum class CourtSearch { Code, Title };

class ChartCorrespondence {
  public:
    // The accounts of CONPLA_TCE (none while the journal CONDIA_TCE is empty), ordered by BALCO, and
    // the court chart of state "PR" for `year`. Without a court connection the court chart is empty.
    static ChartCorrespondence load(const db::Connection& accounting, const db::Connection* court,
                                    std::string_view year);

    const std::vector<ChartAccount>& accounts() const { return accounts_; }
    const std::vector<CourtAccount>& court() const { return court_; }

    // Positions of the accounts that the group filter shows (either letter case of GRUPO).
    std::vector<std::size_t> accounts_in(AccountGroup group) const;
    // Positions of the court accounts whose code (or title) contains the text; a blank text shows all.
    std::vector<std::size_t> search_court(CourtSearch field, std::string_view text) const;

    // Whether the code may be stored: blank (no link), or an account of the court chart. While the
    // court chart holds no rows for the year there is nothing to check against and any code is taken.
    bool code_known(std::string_view code) const;
    // The message for a code that the court chart does not know.
    static std::string unknown_code_message(std::string_view code);

    // Sets CODIGO_TCE of an account and records the change. Returns the refusal message (empty when
    // the code was taken).
    std::string set_code(std::size_t account, std::string_view code);
    // Links the account to a court account (the double-click on the court chart).
    void link(std::size_t account, std::size_t court_account);

    bool dirty() const { return !log_.empty(); }
    const EditLog& pending() const { return log_; }
    // Applies the pending links in one transaction; on a refusal nothing is stored and they stay.
    SaveResult save(const db::Connection& accounting);
    // Drops the pending links, putting back the codes as loaded.
    void discard();

  private:
    std::vector<ChartAccount> accounts_;
    std::vector<std::string> loaded_codes_;
    std::vector<CourtAccount> court_;
    std::unordered_set<std::string> court_codes_;
    EditLog log_;
};

} // namespace korval::reg
