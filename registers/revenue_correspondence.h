#pragma once
// The correspondence between the revenue codes in use (RECTAB.CODRE) and the revenue natures of the
// chart of accounts (the class-"4" accounts of CONPLA_TCE), stored in RECTAB.COD_TCE; and the unfolding
// of a synthetic revenue account into a new analytic one.
#include "data/database.h"
#include "registers/edit_log.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korval::reg {

struct UsedRevenue {
    std::string codre, cod_tce, nomre;
};

struct RevenueAccount {
    std::string balco, titco, tipo, d_c, grupo, usuario;
};

// "Código da Receita", "Título da Receita ".
enum class RevenueSearch { Code, Title };

class RevenueCorrespondence {
  public:
    // The revenues in use (a budget row in RECORC, or a budgetary RECDIS row) ordered by CODRE, and
    // the revenue chart ordered by BALCO.
    static RevenueCorrespondence load(const db::Connection& conn);

    // Reads the revenue chart again (after an account was included); pending links stay.
    void reload_chart(const db::Connection& conn);

    const std::vector<UsedRevenue>& revenues() const { return revenues_; }
    const std::vector<RevenueAccount>& chart() const { return chart_; }
    // The chart row of a code, if any.
    const RevenueAccount* account(std::string_view balco) const;

    // Whether a used revenue is already linked: a COD_TCE that is neither NULL nor blank.
    static bool any_linked(const db::Connection& conn);

    // Links every used revenue whose code, dots removed, gives the analytic account "4" + digits + "00";
    // the others lose their code. The changes are pending until saved.
    void auto_match();
    static std::string candidate(std::string_view codre);

    // Links a revenue to a chart row (the double-click). Returns the refusal message for a row that is
    // not analytic, empty when linked.
    std::string link(std::size_t revenue, std::size_t account);
    // Sets a typed code: blank unlinks; otherwise it must name an analytic account of the chart.
    std::string set_code(std::size_t revenue, std::string_view code);
    // Whether the code cell is drawn as a fault: empty, unknown to the chart, or not analytic.
    bool code_faulty(std::size_t revenue) const;

    // Positions of the chart rows whose code (or title) contains the text; blank shows all.
    std::vector<std::size_t> search_chart(RevenueSearch field, std::string_view text) const;

    bool dirty() const { return !log_.empty(); }
    const EditLog& pending() const { return log_; }
    SaveResult save(const db::Connection& conn);
    void discard();

    static constexpr std::string_view kSyntheticMessage =
        "Uma Conta Sintética não pode ser vinculada, escolha uma conta Analítica";

  private:
    void store(std::size_t revenue, std::string code);

    std::vector<UsedRevenue> revenues_;
    std::vector<std::string> loaded_codes_;
    std::vector<RevenueAccount> chart_;
    std::unordered_map<std::string, std::size_t> by_balco_;
    EditLog log_;
};

// The synthetic revenue accounts of at least the sixth level with no analytic descendant other than
// ones created by users: the parents an account may be unfolded from, ordered by BALCO.
std::vector<std::string> candidate_parents(const db::Connection& conn);

// The nine groups of a new account unfolded from a parent, with the groups the user may still type.
struct Unfolding {
    std::array<std::string, 9> groups;
    std::array<bool, 9> enabled{};
    std::string message; // non-empty: the parent cannot be unfolded, and why
};
// Splits the parent into its groups and numbers the first free group among 6 to 9 with the next
// child number. A parent with no free group, or whose children already reach 99, is refused.
Unfolding unfold(const db::Connection& conn, std::string_view parent);

// A new revenue account as the inclusion panel holds it.
struct NewRevenueAccount {
    std::array<std::string, 9> groups;
    std::string titco, tipo, d_c, grupo;
};
// Which field a refusal concerns: 0 to 8 the groups, then the others.
enum class InclusionField { Group, Description, Type, Nature, System, Code };
struct InclusionRefusal {
    std::string message;
    InclusionField field = InclusionField::Group;
    int group = 0;        // 0-based, for InclusionField::Group
    bool warning = false; // shown with caption "Atenção" and a warning icon
};
// Checks the panel in the order the user is told about them; nothing when it may be saved.
std::optional<InclusionRefusal> check_inclusion(const db::Connection& conn, const NewRevenueAccount& a);
// The code of the new account: the nine groups joined.
std::string inclusion_code(const NewRevenueAccount& a);
// Inserts the account (USUARIO "T", the levels N1..N9 from its code) in one transaction.
SaveResult insert_account(const db::Connection& conn, const NewRevenueAccount& a);

} // namespace korval::reg
