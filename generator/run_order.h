#pragma once
// The groups of court files and the order in which a run produces them: every file with its
// identifier and writer, and the conditions on the entity type.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace korval::gen {

enum class Group {
    Orcamento,
    Convenios,
    Licitacoes,
    Contratos,
    Estatisticas,
    ObrasPublicas,
    Patrimonio,
    Planejamento,
    ControleInterno,
    Anuais,
    Lrf,
};

struct GroupInfo {
    Group group;
    std::string_view caption;    // the group's check box caption, also the "Tipo de Arquivo" of its files
    std::string_view dispatcher; // GERA_...
    std::string_view short_name; // command-line name
    int overall_steps;           // steps the group adds to the overall progress bar
};

// The eleven groups in the order a run calls them.
const std::array<GroupInfo, 11>& groups();
const GroupInfo& group_info(Group g);
std::optional<Group> group_by_short_name(std::string_view name);

struct RunEntry {
    Group group;
    int position;            // position in its group, from 1
    std::string_view table;  // court table; the file is table + ".TXT"
    std::string_view id;     // identifier given to the file list
    std::string_view writer; // writer name
    bool only_type1;         // produced only when TipoEntidade is "1"
};

// All files in run order, group by group.
std::span<const RunEntry> run_order();
const RunEntry* find_entry(std::string_view writer);

// The check boxes of a licitation resend, in the order the resend runs their writers.
enum class ResendBox {
    Licitacao,
    Participantes,
    MapaPrecos,
    Vencedores,
    Parecer,
    Funcional,
    QuadroSocietario,
    ComposicaoComissao,
    CertificadoRegularidade,
};

struct ResendInfo {
    ResendBox box;
    std::string_view caption;    // check box caption
    std::string_view writer;     // writer it runs
    std::string_view short_name; // command-line name
    bool counts_step;            // adds a step to the overall bar
};

const std::array<ResendInfo, 9>& resend_boxes();
std::optional<ResendBox> resend_box_by_short_name(std::string_view name);

} // namespace korval::gen
