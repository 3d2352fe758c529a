#include "app/side_bar_entries.h"

#include "app/main_window.h"
#include "generator/ui/generator_window.h"
#include "generator/ui/log_report.h"
#include "tools/ui/agreements_report.h"
#include "tools/ui/editor_choice_window.h"
#include "tools/ui/licitation_correction_windows.h"
#include "tools/ui/sequences_window.h"
#include "tools/ui/system_lock_window.h"
#include "tools/ui/web_commitments_window.h"
#include "ui/dialogs.h"

namespace korval::ui {
namespace {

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

template <class Window> void open_modal(TFrmPrincipalKORVAL2012& w) {
    if (DataModule* dm = w.data_module()) {
        Window window(*dm, &w);
        exec_dialog(window);
    }
}

void em_desenvolvimento(TFrmPrincipalKORVAL2012& w) {
    show_message(&w, QString::fromUtf8(kEmDesenvolvimento));
}

constexpr SideBarGroup kGroups[] = {
    {"Gerador - SIMAM", false, true}, {"Configurações", false, false},  {"Apoio", false, false},
    {"Cadastros", false, false},      {"Importações TCE", true, false},
};

constexpr MenuEntry kPatrimonio[] = {
    {"Relacionar Tipo de Bens", nullptr, false},
    {"Relacionar Tipo de Contas de Bens", nullptr, true},
    {"Relacionar Tipo de Baixas de Bens", nullptr, true},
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
    {"Lei de Diárias", nullptr, false},
};
constexpr MenuEntry kPlanejamento[] = {
    {"Audiências Públicas", nullptr, false},
};
constexpr MenuEntry kLrf[] = {
    {"1 - Quantidade de Ocorrências nos Tributos Municipais do Exercício", nullptr, false},
    {"2 - Quantidade de Ocorrências nos Tributos Municipais em Divida Ativa", nullptr, false},
    {"3 - Inscrição de Tributos Municipais - Contribuição de Melhoria", nullptr, false},
    {"4 - Inscrição de Saldo de Divida Ativa", nullptr, false},
    {"5 - Edital de Contribuição de Melhoria", nullptr, false},
    {"6 - Tributo Municipal", em_desenvolvimento, false},
    {"7 - Deduções dos Tributos", nullptr, false},
    {"8 - Cancelamentos dos Tributos", nullptr, false},
    {"20 - Operação de Crédito", em_desenvolvimento, false},
    {"21 - Saldo de Operação de Crédito", em_desenvolvimento, false},
};

constexpr SideBarEntry kEntries[] = {
    {"Gerador - SIMAM", "BtnGerador", "Gerador  Arq.    ", "", false, open_generator, {}},
    {"Gerador - SIMAM", "BtnLogErros", " Log de Erros     ", "", false, open_log_report, {}},
    {"Gerador - SIMAM", "BtnEmpenhosWeb", "Empenhos Web", "", false, open_modal<TFrmEmpenhosWeb>, {}},
    {"Configurações", "BtnEntidades", "Entidades          ", "", false, nullptr, {}},
    {"Configurações",
     "BtnSequencias",
     "Atu. Sequências",
     "  Atualizar Seq.  \r  Arquivos     ",
     false,
     open_modal<TFrmAtualizaViewliq>,
     {}},
    {"Configurações", "BtnTrava", "Trava Sistema   ", "", false, open_modal<TFrmTrava>, {}},
    {"Configurações", "BtnBlocoNotas", "Bloco de Notas  ", "", false, open_modal<TfrmCaminhoNotas>, {}},
    {"Configurações", "BtnImportacoes", "Importações", "", true, nullptr, {}},
    {"Apoio", "BtnReceitas", "     Receitas     ", "  Relacionar      \r  Receitas     ", false, nullptr, {}},
    {"Apoio",
     "BtnFontes",
     "  Fontes             ",
     "  Relacionar      \r  Fontes       ",
     false,
     nullptr,
     {}},
    {"Apoio", "BtnPatrimonio", "  Patrimônio     ", "", false, nullptr, kPatrimonio},
    {"Apoio", "BtnAjustes", "Ajustes Dados", "", false, nullptr, kAjustes},
    {"Apoio", "BtnRelatorios", " Relatórios      ", "", false, nullptr, kRelatorios},
    {"Apoio", "BtnRelacionarPlanos", "Relacionar Planos", "", true, nullptr, {}},
    {"Apoio", "BtnTipoCategoria", "Tipo de  Categoria", "", true, nullptr, {}},
    {"Apoio", "BtnRelacionarDespesas", "Relacionar Despesas", "", true, nullptr, {}},
    {"Cadastros", "BtnOrcamento", "  Orçamento      ", "", false, nullptr, kOrcamento},
    {"Cadastros", "BtnPlanejamento", " Planejamento   ", "", false, nullptr, kPlanejamento},
    {"Cadastros", "BtnPercentuais", " Percentuais", "", false, nullptr, {}},
    {"Cadastros", "BtnLRF", "    LRF  ", "", true, nullptr, kLrf},
    {"Importações TCE", "BtnImpReceitas", "  Receitas              ", "", true, nullptr, {}},
    {"Importações TCE", "BtnImpDespesas", "  Despesas            ", "", true, nullptr, {}},
    {"Importações TCE", "BtnImpFontes", "Fontes  Recursos", "", true, nullptr, {}},
    {"Importações TCE", "BtnImpPlano", "Plano Contábil     ", "", true, nullptr, {}},
    {"Importações TCE", "BtnImpReceitasFontes", "Receitas X Fontes", "", true, nullptr, {}},
};

} // namespace

std::span<const SideBarGroup> side_bar_groups() {
    return kGroups;
}
std::span<const SideBarEntry> side_bar_entries() {
    return kEntries;
}

} // namespace korval::ui
