#pragma once
// cdsLic: the licitations offered for a licitation resend, read from CADLICITACAO, with the marks the
// user makes in the selection window. The list lives as long as the program (marks made earlier stay
// until it is reloaded); searching, ordering and marking happen in memory, so nothing the user types
// ever reaches SQL.
#include "data/database.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korval::gen {

struct Licitation {
    std::string status;            // STATUS: empty at load, "S" marked, "N" unmarked again
    std::string proclic;           // PROCLIC: process number "NNNNNN/YY"
    std::int64_t numlic_seq = 0;   // NUMLIC_SEQ: the internal number (nlicitacao)
    std::string anolic;            // ANOLIC: "20" + digits 6-7 of nlicitacao
    std::string modalidade;        // MODALIDADE: name of the modality
    std::string numero_modalidade; // NUMERO_MODALIDADE: number within the modality
};

enum class LicitationColumn { Status, Proclic, NumlicSeq, Anolic, Modalidade, NumeroModalidade };

struct Modality {
    std::string_view code; // modlic
    std::string_view name; // MODALIDADE
};
// The modality codes of CADLICITACAO.MODLIC and the names the list shows.
std::span<const Modality> modalities();
// The name of a modality code; empty for an unknown code.
std::string_view modalidade_name(std::string_view modlic);
// The items of the "Modalidade" search list: an empty first item, then every name but "LEILÃO".
std::vector<std::string> modalidade_filter_items();
// The query of the list (fixed program text, no values in it).
std::string licitation_query();

// The search criteria of the selection window. Empty criteria are left out; all filled ones must hold.
// Numbers compare as numbers: "00001" finds process 000001/12 and modality number 1/2012; a number
// typed without its year ("1") matches every year, one with it ("1/12", "1/2012") that year only.
struct LicitationFilter {
    std::string proclic;           // "Num.Licit.": PROCLIC's number (and year, when typed)
    std::string ano;               // "Ano": ANOLIC equals it
    std::string modalidade;        // "Modalidade": MODALIDADE equals it
    std::string numero_modalidade; // "Num.Modalidade": NUMERO_MODALIDADE's number (and year)
    bool only_marked = false;      // STATUS = 'S'
    bool empty() const;
    bool matches(const Licitation& l) const;
};

class LicitationList {
  public:
    bool is_open() const { return open_; }
    // Reads the list again from the database: every mark is dropped; the filter and the order chosen
    // by the user are kept.
    void open(const db::Connection& db);
    // The same from rows already read (tests, and the reload above).
    void assign(std::vector<Licitation> rows);

    const std::vector<Licitation>& rows() const { return rows_; }
    // Positions in rows() of the rows the filter lets through, in list order.
    const std::vector<std::size_t>& visible() const { return visible_; }

    // An empty filter removes the filter.
    void set_filter(const LicitationFilter& filter);
    void clear_filter() { set_filter({}); }
    const LicitationFilter& filter() const { return filter_; }

    // A click on the mark: STATUS "S" becomes "N", anything else "S".
    void toggle(std::size_t row);
    // Orders the list by a column (ascending, rows with equal values keep their order).
    void sort_by(LicitationColumn column);
    std::optional<LicitationColumn> sorted_by() const { return sorted_by_; }

    // "&Confirmar": the NUMLIC_SEQ of every marked row, in list order (CdsTemp); the list is then
    // filtered on the marked rows.
    std::vector<std::string> confirm();

  private:
    void sort_rows();
    void refilter();

    bool open_ = false;
    std::vector<Licitation> rows_;
    std::vector<std::size_t> visible_;
    LicitationFilter filter_;
    std::optional<LicitationColumn> sorted_by_;
};

} // namespace korval::gen
