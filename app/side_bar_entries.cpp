/*
 * Defines the side bar as constant tables of groups, buttons and pop-up menus, which
 * side_bar_groups and side_bar_entries return as spans. Each opener takes the main window and
 * first asks it for its data module; when there is none, the opener does nothing. Otherwise it
 * opens a child window through open_child, shows a window on the stack over the backdrop with
 * mostra_com_fundo, shows a report, or shows a message. Templates produce one opener per window
 * type, so every entry can hold a plain function pointer.
 */
#include "app/side_bar_entries.h"

#include "app/main_window.h"
#include "generator/ui/generator_window.h"
#include "generator/ui/log_report.h"
#include "imports/ui/code_table_window.h"
#include "imports/ui/dir_import_window.h"
#include "registers/ui/entity_window.h"
#include "registers/ui/percentages_window.h"
#include "registers/ui/register_window.h"
#include "tools/ui/agreements_report.h"
#include "tools/ui/editor_choice_window.h"
#include "tools/ui/licitation_correction_windows.h"
#include "tools/ui/sequences_window.h"
#include "tools/ui/system_lock_window.h"
#include "tools/ui/web_commitments_window.h"
#include "ui/dialogs.h"
#include "imports/ui/code_table_window.h"
#include "imports/ui/dir_import_window.h"
#include "registers/ui/code_relation_window.h"
#include "registers/ui/expense_windows.h"
#include "registers/ui/plano_tce_window.h"
#include "registers/ui/receitas_tce_window.h"
#include "ui/window_routines.h"

namespace korval::ui {
namespace {

// The factory and the side-bar lock callback both capture the main window by reference, so the
// generator can lock the main window's side bar while it runs.
void open_generator(TFrmPrincipalKORVAL2012& w) {
    DataModule* dm = w.data_module();
    if (!dm) return;
    w.open_child([&w, dm]() -> QWidget* {
        auto* window = new TFrmGeraArquivos(*dm, w.licitations());
        window->set_side_bar_lock([&w](bool locked) { w.lock_side_bar(locked); });
        return window;
    });
}

void open_log_report(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) show_log_report(&w, *dm);
}

void open_agreements_report(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) show_agreements_report(&w, *dm);
}

// The window is a stack object, so it lives only until mostra_com_fundo returns.
template <class Window> void open_modal(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) {
        Window window(*dm, &w);
        mostra_com_fundo(window);
    }
}

// These child windows receive only the data module's database connection.
void open_entities(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) w.open_child([dm] { return new TFrmEntidade(dm->db()); });
}

void open_percentages(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) w.open_child([dm] { return new TFrmCadPercentual(dm->db()); });
}

// Register windows open from the data module's local folder named "D".
void open_register(TFrmPrincipalKORVAL2012& w, const reg::RegisterDef& def) {
    if (DataModule* dm = w.data_module()) open_register_window(&w, def, dm->local_folder("D"));
}
void open_lei_diarias(TFrmPrincipalKORVAL2012& w) {
    open_register(w, reg::lei_diarias());
}
void open_audiencias(TFrmPrincipalKORVAL2012& w) {
    open_register(w, reg::audiencia_publica());
}
// N indexes lrf_registers(). The kLrf items shown as in development take no index, so, for
// example, item "7 - Deduções dos Tributos" uses open_lrf<5>.
template <std::size_t N> void open_lrf(TFrmPrincipalKORVAL2012& w) {
    open_register(w, reg::lrf_registers()[N]);
}
// A modal tool that needs only the INI: created, shown over the backdrop and freed.
template <class Window> void open_with_ini(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) {
        Window window(dm->ini_path(), &w);
        mostra_com_fundo(window);
    }
}
// Named instances of open_with_ini, used by the hidden "Importações TCE" entries below.
constexpr Opener kImpReceitas = open_with_ini<TFrmReceita_PR>;
constexpr Opener kImpDespesas = open_with_ini<TFrmCatec_PR>;
constexpr Opener kImpFontes = open_with_ini<TFrmFontes_PR>;
constexpr Opener kImpPlano = open_with_ini<TFrmImportaPlanoContabil_PR>;
constexpr Opener kImpReceitasFontes = open_with_ini<TFrmImportaReceitasFontes_PR>;
// A relation window, shown modally over the backdrop.
template <class Window> void open_relation(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) {
        Window window(*dm, &w);
        mostra_com_fundo(window);
    }
}

void open_plano_tce(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) {
        TFrmPlanoTCE window(*dm, &w);
        mostra_com_fundo(window);
    }
}

// The FormShow call is queued, so it runs at a later pass of the event loop, after
// mostra_com_fundo has begun showing the window.
void open_receitas_tce(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) {
        TFrmReceitasTCE window(*dm, &w);
        QMetaObject::invokeMethod(
            &window, [&window] { window.FormShow(); }, Qt::QueuedConnection);
        mostra_com_fundo(window);
    }
}

// Shown by the register menu items whose tool has no opener of its own.
void em_desenvolvimento(TFrmPrincipalKORVAL2012& w) {
    show_message(&w, QString::fromUtf8(kEmDesenvolvimento));
}

// Fields are caption, hidden and open_at_start: only "Gerador - SIMAM" opens at start, and
// "Importações TCE" is created hidden. Entry group strings must match these captions exactly,
// because buttons find their group by caption.
constexpr SideBarGroup kGroups[] = {
    {"Gerador - SIMAM", false, true}, {"Configurações", false, false},  {"Apoio", false, false},
    {"Cadastros", false, false},      {"Importações TCE", true, false},
};

// Fields are caption, opener and line_before; each menu array's order is the order of its items.
constexpr MenuEntry kPatrimonio[] = {
    {"Relacionar Tipo de Bens", open_relation<TFrmRelacionarTipoBens>, false},
    {"Relacionar Tipo de Contas de Bens", open_relation<TFrmRelacionarContasBens>, true},
    {"Relacionar Tipo de Baixas de Bens", open_relation<TFrmRelacionarBaixa>, true},
};
constexpr MenuEntry kAjustes[] = {
    {"Ajustar Licitações (Data na Ordem Cronológica da Numeração)",
     open_modal<TFrmCorrigirLicitacaoSequencia>, false},
    {"Ajustar Licitações (Datas, Espécie, Prazos)", open_modal<TFrmCorrigirLicitacao>, true},
    {"Ajustar Licitações (Informações do Parecer)", open_modal<TFrmCorrigirParecerLicitacao>, false},
};
constexpr MenuEntry kRelatorios[] = {
    {"Relação de Convênios", open_agreements_report, false},
};
constexpr MenuEntry kOrcamento[] = {
    {"Lei de Diárias", open_lei_diarias, false},
};
constexpr MenuEntry kPlanejamento[] = {
    {"Audiências Públicas", open_audiencias, false},
};
constexpr MenuEntry kLrf[] = {
    {"1 - Quantidade de Ocorrências nos Tributos Municipais do Exercício", open_lrf<0>, false},
    {"2 - Quantidade de Ocorrências nos Tributos Municipais em Divida Ativa", open_lrf<1>, false},
    {"3 - Inscrição de Tributos Municipais - Contribuição de Melhoria", open_lrf<2>, false},
    {"4 - Inscrição de Saldo de Divida Ativa", open_lrf<3>, false},
    {"5 - Edital de Contribuição de Melhoria", open_lrf<4>, false},
    {"6 - Tributo Municipal", em_desenvolvimento, false},
    {"7 - Deduções dos Tributos", open_lrf<5>, false},
    {"8 - Cancelamentos dos Tributos", open_lrf<6>, false},
    {"20 - Operação de Crédito", em_desenvolvimento, false},
    {"21 - Saldo de Operação de Crédito", em_desenvolvimento, false},
};

// Buttons appear in this order within their group. An entry with a null opener and a menu is a
// menu button. A non-empty `shown` value replaces the caption when the window shows, and its "\r"
// splits it into two lines. Hidden entries still carry openers.
constexpr SideBarEntry kEntries[] = {
    {"Gerador - SIMAM", "BtnGerador", "Gerador  Arq.    ", "", false, open_generator, {}},
    {"Gerador - SIMAM", "BtnLogErros", " Log de Erros     ", "", false, open_log_report, {}},
    {"Gerador - SIMAM", "BtnEmpenhosWeb", "Empenhos Web", "", false, open_modal<TFrmEmpenhosWeb>, {}},
    {"Configurações", "BtnEntidades", "Entidades          ", "", false, open_entities, {}},
    {"Configurações",
     "BtnSequencias",
     "Atu. Sequências",
     "  Atualizar Seq.  \r  Arquivos     ",
     false,
     open_modal<TFrmAtualizaViewliq>,
     {}},
    {"Configurações", "BtnTrava", "Trava Sistema   ", "", false, open_modal<TFrmTrava>, {}},
    {"Configurações", "BtnBlocoNotas", "Bloco de Notas  ", "", false, open_modal<TfrmCaminhoNotas>, {}},
    {"Configurações", "BtnImportacoes", "Importações", "", true, open_with_ini<TFrmDirImport>, {}},
    {"Apoio",
     "BtnReceitas",
     "     Receitas     ",
     "  Relacionar      \r  Receitas     ",
     false,
     open_receitas_tce,
     {}},
    {"Apoio",
     "BtnFontes",
     "  Fontes             ",
     "  Relacionar      \r  Fontes       ",
     false,
     open_relation<TFrmRelacionarFonte>,
     {}},
    {"Apoio", "BtnPatrimonio", "  Patrimônio     ", "", false, nullptr, kPatrimonio},
    {"Apoio", "BtnAjustes", "Ajustes Dados", "", false, nullptr, kAjustes},
    {"Apoio", "BtnRelatorios", " Relatórios      ", "", false, nullptr, kRelatorios},
    {"Apoio", "BtnRelacionarPlanos", "Relacionar Planos", "", true, open_plano_tce, {}},
    {"Apoio", "BtnTipoCategoria", "Tipo de  Categoria", "", true, open_relation<TFrmTipoCatec>, {}},
    {"Apoio", "BtnRelacionarDespesas", "Relacionar Despesas", "", true, open_relation<TFrmDespesasTCE>, {}},
    {"Cadastros", "BtnOrcamento", "  Orçamento      ", "", false, nullptr, kOrcamento},
    {"Cadastros", "BtnPlanejamento", " Planejamento   ", "", false, nullptr, kPlanejamento},
    {"Cadastros", "BtnPercentuais", " Percentuais", "", false, open_percentages, {}},
    {"Cadastros", "BtnLRF", "    LRF  ", "", true, nullptr, kLrf},
    {"Importações TCE", "BtnImpReceitas", "  Receitas              ", "", true, kImpReceitas, {}},
    {"Importações TCE", "BtnImpDespesas", "  Despesas            ", "", true, kImpDespesas, {}},
    {"Importações TCE", "BtnImpFontes", "Fontes  Recursos", "", true, kImpFontes, {}},
    {"Importações TCE", "BtnImpPlano", "Plano Contábil     ", "", true, kImpPlano, {}},
    {"Importações TCE", "BtnImpReceitasFontes", "Receitas X Fontes", "", true, kImpReceitasFontes, {}},
};

} // namespace

// The spans refer to static arrays, so they stay valid for the whole program.
std::span<const SideBarGroup> side_bar_groups() {
    return kGroups;
}
std::span<const SideBarEntry> side_bar_entries() {
    return kEntries;
}

} // namespace korval::ui
