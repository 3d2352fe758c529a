/*
 * Drives the program offscreen through its main windows and saves a PNG of each, for the
 * --screenshots option. A demo work folder is created in a temporary directory, and the frame is
 * built on its INI. A DialogHook, installed for the whole run, answers every message box and fills
 * in the licitation selection. Windows are opened either as frame children, by clicking side-bar
 * buttons, or as standalone widgets built on the data module, and then grabbed. Each picture's
 * result is folded into ok, and the hook keeps its own.
 */
#include "app/screenshots.h"

#include "app/main_window.h"
#include "generator/ui/generator_window.h"
#include "generator/ui/licitation_selection.h"
#include "generator/ui/log_report.h"
#include "imports/ui/code_table_window.h"
#include "imports/ui/dir_import_window.h"
#include "registers/ui/entity_window.h"
#include "registers/ui/percentages_window.h"
#include "registers/ui/register_window.h"
#include "imports/ui/code_table_window.h"
#include "imports/ui/dir_import_window.h"
#include "registers/ui/code_relation_window.h"
#include "registers/ui/expense_windows.h"
#include "registers/ui/fund_source_windows.h"
#include "registers/ui/plano_tce_window.h"
#include "registers/ui/receitas_tce_window.h"
#include "registers/ui/localiza_balco_window.h"
#include "sample/work_folder.h"
#include "tools/ui/agreements_report.h"
#include "tools/ui/editor_choice_window.h"
#include "tools/ui/licitation_correction_windows.h"
#include "tools/ui/sequences_window.h"
#include "tools/ui/system_lock_window.h"
#include "tools/ui/web_commitments_window.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <iostream>

namespace korval::ui {
namespace {

// Lets queued layout, paint and deferred events run for a few rounds, so a freshly shown window is
// fully drawn before it is grabbed.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Grabs the widget's current rendering to a file and prints the path, prefixed with FAILED when
// the save fails.
bool save(QWidget& w, const std::filesystem::path& file) {
    settle();
    const bool ok = w.grab().save(QString::fromStdString(file.string()));
    std::cout << (ok ? "" : "FAILED ") << file.string() << "\n";
    return ok;
}

// Answers every box and takes the picture of the licitation selection when it opens.
class ScreenshotHook : public DialogHook {
  public:
    explicit ScreenshotHook(std::filesystem::path dir) : dir_(std::move(dir)) {}
    Answer box(QWidget*, const Box& b) override {
        std::cout << "[" << us(b.title) << "] " << us(display_text(b.text)).c_str() << "\n";
        // Answers No to yes/no questions and Ok to everything else, so no box blocks the run; each
        // box is logged first.
        return b.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    // Any dialog other than the licitation selection is rejected without being shown.
    int exec(QDialog& dialog) override {
        if (auto* sel = dynamic_cast<TFrmSelecLicitacao*>(&dialog)) {
            auto& s = *sel;
            // Ticks rows 0, 2 and 3 so the picture shows a mixed selection, then confirms through
            // the OK handler and returns the dialog's own result.
            for (int row : {0, 2, 3})
                s.model().toggle(row);
            s.resize(760, 480);
            s.show();
            ok_ = save(s, dir_ / "licitacoes.png") && ok_;
            s.BtnOkClick();
            return s.result();
        }
        return QDialog::Rejected;
    }
    // No folder is chosen and quitting is ignored, so neither of them ends the run.
    QString choose_folder(QWidget*, const QString&) override { return {}; }
    void quit() override {}
    bool ok() const { return ok_; }

  private:
    std::filesystem::path dir_;
    bool ok_ = true;
};

} // namespace

int run_screenshots(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    QTemporaryDir tmp;
    // Without a usable temporary directory there is nowhere to build the demo folder, so the run
    // fails with 1.
    if (!tmp.isValid()) return 1;
    const std::filesystem::path work = tmp.path().toStdString();
    // The demo folder provides the INI that the frame and several windows read. The folder is
    // removed together with tmp when the function returns.
    const auto ini = create_work_folder(work, {});
    ScreenshotHook hook(dir);
    // The hook stays installed until scoped goes out of scope at the end of the function.
    ScopedDialogHook scoped(hook);
    bool ok = true;

    TFrmPrincipalKORVAL2012 main(ini);
    main.resize(1024, 768);
    main.show();
    // save is called before "&& ok", so an earlier failed picture never skips the later ones.
    ok = save(main, dir / "main.png") && ok;

    main.button("BtnGerador")->click();
    auto* generator = dynamic_cast<TFrmGeraArquivos*>(main.child());
    // Without the generator child the run stops with 1.
    if (!generator) return 1;
    settle();
    generator->CkTodos()->setChecked(true);
    generator->BtnOk()->click();
    // The picture is taken only after the generation run has ended.
    generator->wait_for_run();
    ok = save(main, dir / "generator.png") && ok;

    // Switching the type and clicking the licitation button lets the hook's exec photograph the
    // selection dialog if it opens. The type is then set back.
    generator->CbTipo()->setCurrentIndex(1);
    generator->btnLicitacao()->click();
    generator->CbTipo()->setCurrentIndex(0);

    if (DataModule* dm = main.data_module()) {
        const auto log = error_log_path(*dm);
        // The log report is drawn only when the run left an error log. Its first page is rendered
        // at 110 and the report is also written as a PDF.
        if (std::filesystem::exists(log)) {
            LogReportData data = log_report_data(*dm, gen::ErrorLog::load(log));
            const auto pages = layout_log_report(data);
            const bool saved = render_report_page(pages.front(), data, 110)
                                   .save(QString::fromStdString((dir / "report.png").string()));
            std::cout << (saved ? "" : "FAILED ") << (dir / "report.png").string() << "\n";
            ok = saved && ok;
            std::string error;
            if (!write_log_pdf(data, dir / "report.pdf", error)) {
                std::cout << "FAILED " << error << "\n";
                ok = false;
            }
        }
    }
    // Each block asks data_module again; a null result skips only that block.
    if (DataModule* dm = main.data_module()) {
        TFrmTrava trava(*dm);
        trava.show();
        ok = save(trava, dir / "trava.png") && ok;
    }
    if (DataModule* dm = main.data_module()) {
        TFrmEmpenhosWeb web(*dm);
        web.show();
        web.entities()->setCurrentIndex(0);
        web.folder()->setText(QString::fromStdString(work.string()));
        ok = save(web, dir / "empenhos_web.png") && ok;
    }
    if (DataModule* dm = main.data_module()) {
        TfrmCaminhoNotas notas(*dm);
        notas.show();
        ok = save(notas, dir / "bloco_notas.png") && ok;
    }
    if (DataModule* dm = main.data_module()) {
        const auto data = agreements_report_data(*dm);
        const auto pages = layout_agreements_report(data);
        const auto file = dir / "convenios.png";
        const bool saved =
            render_agreements_page(pages.front(), data, 110).save(QString::fromStdString(file.string()));
        std::cout << (saved ? "" : "FAILED ") << file.string() << "\n";
        ok = saved && ok;
    }
    if (DataModule* dm = main.data_module()) {
        TFrmCorrigirLicitacaoSequencia sequencia(*dm);
        sequencia.show();
        ok = save(sequencia, dir / "ajuste_sequencia.png") && ok;
        TFrmCorrigirLicitacao datas(*dm);
        datas.show();
        ok = save(datas, dir / "ajuste_datas.png") && ok;
        TFrmCorrigirParecerLicitacao parecer(*dm);
        parecer.show();
        ok = save(parecer, dir / "ajuste_parecer.png") && ok;
        TFListaEspecie especies(tools::species_list(dm->local_folder("TD")));
        especies.show();
        ok = save(especies, dir / "lista_especie.png") && ok;
    }
    if (DataModule* dm = main.data_module()) {
        TFrmAtualizaViewliq sequencias(*dm);
        sequencias.show();
        ok = save(sequencias, dir / "sequencias.png") && ok;
    }
    // The entity window, in edit on the first entity.
    main.button("BtnEntidades")->click();
    if (auto* entity = dynamic_cast<TFrmEntidade*>(main.child())) {
        // Put into edit mode for the picture, then closed with its own button.
        entity->BtnAlterar()->click();
        ok = save(main, dir / "entidades.png") && ok;
        entity->BtnFechar()->click();
    }

    // The percentages window.
    main.button("BtnPercentuais")->click();
    if (dynamic_cast<TFrmCadPercentual*>(main.child())) ok = save(main, dir / "percentuais.png") && ok;

    // The local register windows, each over the demo folder's register.
    if (DataModule* dm = main.data_module()) {
        std::vector<const reg::RegisterDef*> registers{&reg::lei_diarias(), &reg::audiencia_publica()};
        for (const auto& d : reg::lrf_registers())
            registers.push_back(&d);
        for (const reg::RegisterDef* def : registers) {
            try {
                TFrmRegistroLocal w(*def, dm->local_folder("D"));
                // An empty register gets one appended row, so the grid in the picture has content.
                if (w.model().rowCount() == 0) w.model().append();
                w.resize(1000, 560);
                w.show();
                // The file name uses the register's window name from its fifth character on.
                ok = save(w, dir / ("registro_" + std::string(def->window.substr(4)) + ".png")) && ok;
            } catch (const reg::RegisterError& e) {
                std::cout << "FAILED " << e.what() << "\n";
                ok = false;
            }
        }
    }
    // The court code-table converters (one picture each) and the export folders.
    for (const auto& t : imports::code_tables()) {
        TFrmImportaTabelaTCE w(t.table, ini, &main);
        // Each converter's path field points at that table's spreadsheet under the work folder's
        // tabelas directory.
        w.EdtCaminho()->setText(qs((work / "tabelas" / ("tce_" + std::string(t.kind) + ".xlsx")).string()));
        w.show();
        ok = save(w, dir / ("import_" + std::string(t.kind) + ".png")) && ok;
    }
    {
        TFrmDirImport w(ini, &main);
        w.show();
        ok = save(w, dir / "dir_import.png") && ok;
    }

    if (DataModule* dm = main.data_module()) {
        // The code relation windows: fund sources (with their list and the vínculo tree) and assets.
        auto shoot = [&](QWidget& w, const char* file) {
            w.resize(1024, 700);
            w.show();
            ok = save(w, dir / file) && ok;
            w.hide();
        };
        TFrmRelacionarFonte fontes(*dm);
        shoot(fontes, "relacionar_fontes.png");
        TFLista lista(*dm);
        lista.StatusBar1()->setText("001 000 - RECURSOS ORDINÁRIOS (LIVRES)");
        shoot(lista, "fontes_tce.png");
        TFrmPesquisaVinculo vinculos(dm->db());
        shoot(vinculos, "pesquisa_vinculo.png");
        TFrmRelacionarTipoBens tipos(*dm);
        shoot(tipos, "relacionar_tipo_bens.png");
        TFrmRelacionarBaixa baixas(*dm);
        shoot(baixas, "relacionar_baixas.png");
        TFrmRelacionarContasBens contas(*dm);
        shoot(contas, "relacionar_contas_bens.png");
        TFrmDespesasTCE despesas(*dm);
        shoot(despesas, "relacionar_despesas.png");
        TFrmTipoCatec tipos_categoria(*dm);
        tipos_categoria.show_types();
        shoot(tipos_categoria, "tipo_categoria.png");
    }

    if (DataModule* dm = main.data_module()) {
        TFrmPlanoTCE plano(*dm, &main);
        plano.resize(1024, 768);
        plano.show();
        ok = save(plano, dir / "plano_tce.png") && ok;
        plano.hide();
        TFrmReceitasTCE receitas(*dm, &main);
        receitas.resize(1024, 768);
        receitas.show();
        ok = save(receitas, dir / "receitas_tce.png") && ok;
        receitas.hide();
        Tfrmlocalizabalco localiza(*dm, &main);
        localiza.resize(1024, 768);
        localiza.show();
        ok = save(localiza, dir / "localiza_balco.png") && ok;
        localiza.hide();
    }
    main.SbSairClick(); // closes the generator
    // 0 only when every picture was saved and the hook's selection picture succeeded as well.
    return ok && hook.ok() ? 0 : 1;
}

} // namespace korval::ui
