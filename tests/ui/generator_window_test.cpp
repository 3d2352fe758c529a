// The generator window on the demo working folder: entity list, folders, check boxes, the checks
// before a run, a real run on a worker thread, cancelling it in the middle, and opening a file.
#include "app/main_window.h"
#include "app/side_bar.h"
#include "app/termination.h"
#include "data/platform.h"
#include "generator/ui/file_list.h"
#include "generator/ui/generator_window.h"
#include "generator/ui/licitation_selection.h"
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::WorkSpace;

// Joins the data module's server folder with a tail written in backslashes, the same form the
// window puts in EdPasta.
QString folder(WorkSpace& ws, const char* tail) {
    return qs(ws.dm().local_servidor()) + QString::fromUtf8(tail);
}

// Every open() builds a new window on the data module and on the licitations_ list, replacing and
// destroying any window opened before it.
class GeneratorWindowTest : public ::testing::Test {
  protected:
    // The window as the main window opens it.
    TFrmGeraArquivos& open() {
        window_ = std::make_unique<TFrmGeraArquivos>(ws_.dm(), licitations_);
        window_->resize(1100, 700);
        window_->show();
        return *window_;
    }
    WorkSpace ws_{true};
    gen::LicitationList licitations_;
    std::unique_ptr<TFrmGeraArquivos> window_;
};

TEST_F(GeneratorWindowTest, ShowListsEntitiesBimestersAndTheAutomaticFolder) {
    auto& w = open();
    QStringList entities;
    for (int i = 0; i < w.cbent()->count(); ++i)
        entities << w.cbent()->itemText(i);
    // The entity captions are built from the code, padded to three digits, plus the entity's name.
    EXPECT_EQ(entities, (QStringList{"001 - PREFEITURA MUNICIPAL DE SANTA RITA DO IGUAÇU",
                                     "002 - CÂMARA MUNICIPAL DE SANTA RITA DO IGUAÇU",
                                     "003 - FUNDO DE PREVIDÊNCIA DOS SERVIDORES - SANTAPREV",
                                     "004 - SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO - SAAE"}));
    QStringList bimesters;
    for (int i = 0; i < w.CbMes()->count(); ++i)
        bimesters << w.CbMes()->itemText(i);
    // The bimester captions are compared exactly as the window lists them, including the double
    // space and the trailing space.
    EXPECT_EQ(bimesters,
              (QStringList{"1 - Janeiro - Fevereiro", "2 - Março - Abril", "3 - Maio - Junho",
                           "4 - Julho -  Agosto", "5 - Setembro - Outubro ", "6 - Novembro - Dezembro"}));
    EXPECT_EQ(w.CbTipo()->itemText(0), QStringLiteral("ENVIO NORMAL"));
    EXPECT_EQ(w.CbTipo()->itemText(1), QStringLiteral("REENVIO DE LICITAÇÃO"));
    EXPECT_EQ(w.cbent()->currentIndex(), 0);
    EXPECT_EQ(w.CbMes()->currentIndex(), 0);
    EXPECT_TRUE(w.CkPastas()->isChecked());
    // With automatic folders on, the folder follows the entity code and a six-digit period, and
    // the window also creates that folder on disk.
    EXPECT_EQ(w.EdPasta()->text(), folder(ws_, "001\\201201\\"));
    EXPECT_TRUE(std::filesystem::is_directory(platform::local_path(us(w.EdPasta()->text()))));
    // Entity index 3 is code 004, and bimester index 5 turns the period's last two digits into 06.
    // This shows the folder follows both combo boxes.
    w.cbent()->setCurrentIndex(3);
    w.CbMes()->setCurrentIndex(5);
    EXPECT_EQ(w.EdPasta()->text(), folder(ws_, "004\\201206\\"));
    EXPECT_FALSE(w.btnLicitacao()->isVisible());
    EXPECT_FALSE(w.LbNaoDisponiveis()->isVisible());
}

// A court code of only spaces counts as missing. The window warns once while opening and stops
// filling the list at that entity, so only entities 1 and 2 are listed and nothing is selected.
TEST_F(GeneratorWindowTest, AnEntityWithoutCourtCodeStopsTheList) {
    ws_.sql("UPDATE TABEMPRESA SET CODAUDESP = '  ' WHERE EMPRESA = 3;");
    DialogRecorder boxes;
    auto& w = open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("A entidade FUNDO DE PREVIDÊNCIA DOS SERVIDORES - SANTAPREV não "
                             "possui código do TCE informado em seu cadastro. \r Verifique em "
                             "Parâmetros, Config. da Entidade!"));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Warning);
    EXPECT_EQ(w.cbent()->count(), 2);
    EXPECT_EQ(w.cbent()->currentIndex(), -1);
    EXPECT_EQ(w.CbMes()->currentIndex(), -1);
    EXPECT_EQ(w.EdPasta()->text(), QString());
}

TEST_F(GeneratorWindowTest, MarcarTodosNeverChecksLrfNorEstatisticas) {
    auto& w = open();
    // The first click checks every group except Lrf and Estatisticas, and checks all resend boxes.
    w.CkTodos()->click();
    for (const auto& g : gen::groups()) {
        const bool expected = g.group != gen::Group::Lrf && g.group != gen::Group::Estatisticas;
        EXPECT_EQ(w.group_box(g.group)->isChecked(), expected) << us(qs(g.caption));
    }
    for (const auto& b : gen::resend_boxes())
        EXPECT_TRUE(w.resend_box(b.box)->isChecked());
    EXPECT_TRUE(w.CkPastas()->isChecked());
    // The second click unchecks every group and every resend box. CkPastas is left as it was both
    // times.
    w.CkTodos()->click();
    for (const auto& g : gen::groups())
        EXPECT_FALSE(w.group_box(g.group)->isChecked());
    for (const auto& b : gen::resend_boxes())
        EXPECT_FALSE(w.resend_box(b.box)->isChecked());
    EXPECT_TRUE(w.CkPastas()->isChecked());
}

TEST_F(GeneratorWindowTest, ResendShowsItsPanelAndTheLicitationButton) {
    auto& w = open();
    QStringList captions;
    for (const auto& b : gen::resend_boxes())
        captions << w.resend_box(b.box)->text();
    EXPECT_EQ(captions, (QStringList{"Licitação", "Participantes", "Mapa de Preços", "Vencedores", "Parecer",
                                     "Funcional", "Quadro Societário", "Composição Comissão Licitação",
                                     "Certificado de Regularidade"}));
    // Contratos is checked first, to show that switching to a resend clears the normal group
    // boxes.
    w.group_box(gen::Group::Contratos)->setChecked(true);
    // Index 1 is the resend type. It shows the licitation panel and button and hides the normal
    // panel.
    w.CbTipo()->setCurrentIndex(1);
    EXPECT_TRUE(w.reenvio());
    EXPECT_TRUE(w.pnLicitacao()->isVisible());
    EXPECT_FALSE(w.PnNormal()->isVisible());
    EXPECT_TRUE(w.btnLicitacao()->isVisible());
    EXPECT_FALSE(w.group_box(gen::Group::Contratos)->isChecked());
    for (const auto& b : gen::resend_boxes())
        w.resend_box(b.box)->setChecked(true);
    w.CbTipo()->setCurrentIndex(0);
    EXPECT_FALSE(w.reenvio());
    EXPECT_FALSE(w.pnLicitacao()->isVisible());
    EXPECT_TRUE(w.PnNormal()->isVisible());
    EXPECT_FALSE(w.btnLicitacao()->isVisible());
    // Back to a normal package, seven resend boxes are unchecked; the other two stay as they were.
    for (const auto& b : gen::resend_boxes()) {
        const bool kept =
            b.box == gen::ResendBox::QuadroSocietario || b.box == gen::ResendBox::ComposicaoComissao;
        EXPECT_EQ(w.resend_box(b.box)->isChecked(), kept) << us(qs(b.caption));
    }
}

TEST_F(GeneratorWindowTest, ChecksBeforeARunShowTheirMessageAndWriteNothing) {
    auto& w = open();
    DialogRecorder boxes;
    // Runs and waits, then checks that a refused run leaves the selection panel and OK enabled and
    // the file list empty. It returns the message shown.
    auto run = [&] {
        w.BtnOk()->click();
        w.wait_for_run();
        EXPECT_TRUE(w.PnSelecao()->isEnabled());
        EXPECT_TRUE(w.BtnOk()->isEnabled());
        EXPECT_EQ(w.lstArqs()->files().rows().size(), 0u);
        return boxes.last();
    };
    // The checks run in order: no entity selected, an entity without a court code, a missing Lei
    // de Diárias file while Orcamento is checked, and a resend with no licitation chosen. Each
    // step fixes the previous condition, so the next check is reached.
    w.cbent()->setCurrentIndex(-1);
    EXPECT_EQ(run(), "Selecione uma Entidade.");

    ws_.sql("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 2;");
    w.cbent()->setCurrentIndex(1);
    EXPECT_EQ(run(), "Entidade não possui Código do Órgão do TCE cadastrado no sistema");

    w.cbent()->setCurrentIndex(0);
    std::filesystem::remove(ws_.data_dir() / "LeiDiarias.xml");
    w.group_box(gen::Group::Orcamento)->setChecked(true);
    EXPECT_EQ(run(),
              "Arquivo de Lei de Diárias não encontrado!\rAcesse o menu Cadastros> Orçamento Financeiro> Lei "
              "Diárias e informe os dados necessários.");

    w.CbTipo()->setCurrentIndex(1);
    w.resend_box(gen::ResendBox::Licitacao)->setChecked(true);
    EXPECT_EQ(run(), "Nenhuma Licitação foi selecionada!!!");
    // None of the refused runs writes the error log.
    EXPECT_FALSE(std::filesystem::exists(ws_.data_dir() / "ERROLOG.XML"));
}

TEST_F(GeneratorWindowTest, FolderParametersAreLoadedAndSaved) {
    {
        IniFile ini = ws_.dm().ini();
        ini.set("KORVAL2012", "PASTAAUTOMATICA", "N");
        ini.set("KORVAL2012", "PASTACAMINHO", "C:\\SIMAM\\ENVIO\\");
        ini.save();
    }
    auto& w = open();
    EXPECT_FALSE(w.CkPastas()->isChecked());
    EXPECT_EQ(w.EdPasta()->text(), QStringLiteral("C:\\SIMAM\\ENVIO\\"));
    DialogRecorder picker;
    picker.folder = QStringLiteral("/dados/simam");
    w.BtnPasta()->click();
    // The folder from the picker is turned into backslashes, and a trailing separator is added.
    EXPECT_EQ(w.EdPasta()->text(), QStringLiteral("\\dados\\simam\\"));
    // Closing the window writes both folder keys back to the INI.
    w.close();
    EXPECT_EQ(ws_.dm().ini().get("KORVAL2012", "PASTAAUTOMATICA"), "N");
    EXPECT_EQ(ws_.dm().ini().get("KORVAL2012", "PASTACAMINHO"), "\\dados\\simam\\");
    // The old window is destroyed, then a new one is opened on the INI it saved.
    window_.reset();
    auto& again = open();
    // Checking CkPastas replaces the typed path with the automatic folder of the selected entity
    // and bimester. On closing, PASTAAUTOMATICA is stored as "S".
    again.CkPastas()->setChecked(true);
    EXPECT_EQ(again.EdPasta()->text(), folder(ws_, "001\\201201\\"));
    again.close();
    EXPECT_EQ(ws_.dm().ini().get("KORVAL2012", "PASTAAUTOMATICA"), "S");
}

TEST_F(GeneratorWindowTest, DoubleClickOpensTheFileWithTheConfiguredEditor) {
    auto& w = open();
    const auto out = platform::local_path(us(w.EdPasta()->text()));
    korval::test::write_file(out / "ammOrgao.TXT", "x\r\n");
    const auto editor = ws_.dir() / "editor";
    korval::test::write_file(editor, "");
    gen::FileRow row;
    row.arquivo = "ammOrgao.TXT";
    w.lstArqs()->files().set_row(0, row);
    row.arquivo = "  ";
    w.lstArqs()->files().set_row(1, row);
    row.arquivo = "ammUnidade.TXT"; // not on disk
    w.lstArqs()->files().set_row(2, row);

    // editor_command gives nullopt while BLOCO_NOTAS is empty or names a path that does not exist.
    // It also gives nullopt for a blank file name, a file missing from the output folder, or a row
    // index past the list.
    EXPECT_EQ(w.editor_command(0), std::nullopt) << "BLOCO_NOTAS empty";
    IniFile ini = ws_.dm().ini();
    ini.set("KORVAL2012", "BLOCO_NOTAS", (ws_.dir() / "missing").string());
    ini.save();
    EXPECT_EQ(w.editor_command(0), std::nullopt) << "editor missing";
    ini.set("KORVAL2012", "BLOCO_NOTAS", editor.string());
    ini.save();
    // With a real editor, the command is the editor's path, a space, and the file's full path in
    // double quotes.
    EXPECT_EQ(w.editor_command(0), editor.string() + " \"" + (out / "ammOrgao.TXT").string() + "\"");
    EXPECT_EQ(w.editor_command(1), std::nullopt);
    EXPECT_EQ(w.editor_command(2), std::nullopt);
    EXPECT_EQ(w.editor_command(7), std::nullopt);
}

TEST_F(GeneratorWindowTest, LicitationsChosenInTheSelectionWindowGoToTheRun) {
    auto& w = open();
    DialogRecorder dialogs;
    // Stands in for the user in the selection window: it toggles rows 1 and 3, presses OK and
    // returns the dialog's result.
    dialogs.on_exec = [](QDialog& d) {
        auto& s = dynamic_cast<TFrmSelecLicitacao&>(d);
        s.model().toggle(1);
        s.model().toggle(3);
        s.BtnOk()->click();
        return d.result();
    };
    w.CbTipo()->setCurrentIndex(1);
    w.btnLicitacao()->click();
    // The dialog is recorded by its object name, and the two chosen licitations reach cds_temp in
    // row order.
    EXPECT_EQ(dialogs.dialogs, std::vector<std::string>{"FrmSelecLicitacao"});
    EXPECT_EQ(w.cds_temp(), (std::vector<std::string>{"1000112", "1000212"}));
}

TEST_F(GeneratorWindowTest, ADatabaseErrorOfAButtonIsShownAndTheWindowGoesOn) {
    auto& w = open();
    w.CbTipo()->setCurrentIndex(1);
    // The table is dropped after switching to a resend, so the failure happens inside the button's
    // handler.
    ws_.sql("DROP TABLE CADLICITACAO;");
    DialogRecorder boxes;
    QTest::mouseClick(w.btnLicitacao(), Qt::LeftButton);
    // The database error becomes a single Error box naming the table. No selection dialog opens,
    // nothing is chosen and the window stays open.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
    EXPECT_NE(boxes.last().find("CADLICITACAO"), std::string::npos) << boxes.last();
    EXPECT_TRUE(boxes.dialogs.empty());
    EXPECT_TRUE(w.cds_temp().empty());
    EXPECT_TRUE(w.isVisible());
}

// A run through the main window: the side bar and the selection panel are locked while it runs, the
// rows follow the engine, files this version cannot write are noted, and everything is unlocked after.
class GeneratorRunTest : public ::testing::Test {
  protected:
    // A full work folder is created in a temporary directory, and the generator is opened through
    // the main window's side-bar button, as a user would open it.
    void SetUp() override {
        ini_ = create_work_folder(dir_.path(), {});
        main_ = std::make_unique<TFrmPrincipalKORVAL2012>(ini_);
        main_->show();
        main_->button("BtnGerador")->click();
        w_ = dynamic_cast<TFrmGeraArquivos*>(main_->child());
        ASSERT_NE(w_, nullptr);
    }
    // The run's error log, which tests check for to tell a completed run from one that stopped.
    std::filesystem::path errolog() const { return dir_.path() / "ARQ2012" / "ERROLOG.XML"; }

    korval::test::TempDir dir_;
    std::filesystem::path ini_;
    std::unique_ptr<TFrmPrincipalKORVAL2012> main_;
    TFrmGeraArquivos* w_ = nullptr;
};

TEST_F(GeneratorRunTest, ARunLocksTheWindowAndFillsTheList) {
    DialogRecorder boxes;
    int events = 0;
    bool locked_during_run = true;
    // Called from the run's events: it counts them, and it stays true only if, at every event, the
    // side bar and selection panels are disabled and only Cancel is enabled.
    auto seen = [&] {
        ++events;
        locked_during_run = locked_during_run && !main_->side_bar()->isEnabled() &&
                            !w_->PnSelecao()->isEnabled() && !w_->PnNormal()->isEnabled() &&
                            !w_->BtnOk()->isEnabled() && w_->BtnCancel()->isEnabled();
    };
    w_->set_run_events({[&](int) { seen(); }, [&](const QString&) { seen(); }, {}});
    w_->CkTodos()->click();
    w_->BtnOk()->click();
    // BtnOk starts the run on a worker thread and returns while it is still running; wait_for_run
    // blocks until it ends.
    EXPECT_TRUE(w_->running());
    w_->wait_for_run();

    // Every file of the checked groups for the Prefeitura (type 1) either has a row or is noted.
    std::size_t expected = 0;
    for (const auto& e : gen::run_order())
        if (e.group != gen::Group::Lrf && e.group != gen::Group::Estatisticas) ++expected;
    const auto& rows = w_->lstArqs()->files().rows();
    // Each expected file either got a row or was noted as missing, and the two callbacks fired
    // exactly once per file between them.
    EXPECT_EQ(rows.size() + w_->missing_files().size(), expected);
    EXPECT_EQ(static_cast<std::size_t>(events), expected);
    EXPECT_TRUE(locked_during_run);
    // After a finished run, no row is still filling or cancelled, and each row has lines.
    for (const auto& r : rows) {
        EXPECT_NE(r.status, gen::FileStatus::Filling) << r.arquivo;
        EXPECT_NE(r.status, gen::FileStatus::Cancelled) << r.arquivo;
        EXPECT_FALSE(r.linhas.empty()) << r.arquivo;
    }
    EXPECT_EQ(w_->LbNaoDisponiveis()->isVisible(), !w_->missing_files().empty());
    // The overall bar ends at its maximum.
    EXPECT_EQ(w_->p1()->value(), w_->p1()->maximum());
    // Only the end message was shown.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The end message is the engine's, word for word.
    EXPECT_EQ(w_->last_result().outcome, gen::RunOutcome::Finished);
    EXPECT_EQ(boxes.boxes[0].text, qs(w_->last_result().message));
    EXPECT_FALSE(w_->last_result().message.empty());
    // A finished run writes the error log.
    EXPECT_TRUE(std::filesystem::exists(errolog()));
    EXPECT_TRUE(main_->side_bar()->isEnabled());
    EXPECT_TRUE(w_->PnSelecao()->isEnabled());
    EXPECT_TRUE(w_->BtnOk()->isEnabled());
}

TEST_F(GeneratorRunTest, CancelInTheMiddleOfTheFirstFileStopsTheRun) {
    DialogRecorder boxes;
    int files = 0, skipped_before = 0;
    bool unlocked_at_once = false;
    w_->set_run_events({[&](int) {
                            // The file is open and its writer waits: Cancel acts in the middle of it,
                            // and the window is unlocked without waiting for the run to stop.
                            if (++files > 1) return;
                            // Cancel is pressed while the first file is open. unlocked_at_once
                            // requires the run to still be going while the panels are already
                            // enabled and OK is still disabled.
                            w_->BtnCancel()->click();
                            unlocked_at_once = w_->running() && main_->side_bar()->isEnabled() &&
                                               w_->PnSelecao()->isEnabled() && w_->PnNormal()->isEnabled() &&
                                               !w_->BtnOk()->isEnabled();
                        },
                        [&](const QString&) {
                            // Counts the files noted as missing before the first file started;
                            // they should be all the missing ones, since the run stops in its
                            // first file.
                            if (files == 0) ++skipped_before;
                        },
                        {}});
    w_->CkTodos()->click();
    w_->BtnOk()->click();
    w_->wait_for_run();

    // Only the file under way when Cancel was pressed was touched; the rest of the run was skipped.
    EXPECT_TRUE(unlocked_at_once);
    EXPECT_EQ(files, 1);
    const auto& rows = w_->lstArqs()->files().rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(static_cast<int>(w_->missing_files().size()), skipped_before);
    // The file being written was dropped (its row shows it cancelled), which counts as a file with
    // errors; the message says which files were not written.
    EXPECT_EQ(rows[0].status, gen::FileStatus::Cancelled);
    // The first message reports the cancel, and the second lists the files with errors.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], "Progresso Cancelado");
    EXPECT_TRUE(boxes.texts()[1].starts_with("Existem arquivos gerados com erro\r\r")) << boxes.texts()[1];
    // A cancelled run's log is incomplete: the previous one (none here) stays.
    EXPECT_FALSE(std::filesystem::exists(errolog()));
    EXPECT_TRUE(main_->side_bar()->isEnabled());
    EXPECT_TRUE(w_->PnSelecao()->isEnabled());
    // Idle again, "Cancela&r" closes the window.
    w_->BtnCancel()->click();
    // The main window should no longer hold the generator once posted deletions are flushed, so
    // they are flushed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main_->child(), nullptr);
}

TEST_F(GeneratorRunTest, ARunErrorIsShownAndTheWindowUnlocked) {
    // Without this court table the run fails, with one Error box naming the file, no error log and
    // the window unlocked.
    std::filesystem::remove(dir_.path() / "TABDEF" / "PR_NATUREZADESPESA.XML");
    DialogRecorder boxes;
    w_->group_box(gen::Group::Contratos)->setChecked(true);
    w_->BtnOk()->click();
    w_->wait_for_run();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
    EXPECT_NE(boxes.last().find("PR_NATUREZADESPESA.XML"), std::string::npos) << boxes.last();
    EXPECT_FALSE(std::filesystem::exists(errolog()));
    EXPECT_TRUE(main_->side_bar()->isEnabled());
    EXPECT_TRUE(w_->PnSelecao()->isEnabled());
    EXPECT_TRUE(w_->BtnOk()->isEnabled());
}

TEST_F(GeneratorRunTest, AnErrorInTheMiddleOfAFileLeavesItsRowCancelled) {
    // Dropping the table makes the first Orcamento file, ammFonteReceita.TXT, fail part-way. Its
    // row is left Cancelled and without a bar.
    main_->data_module()->db().run_script("DROP TABLE VINCODIGO;");
    DialogRecorder boxes;
    w_->group_box(gen::Group::Orcamento)->setChecked(true);
    w_->BtnOk()->click();
    w_->wait_for_run();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
    EXPECT_NE(boxes.last().find("VINCODIGO"), std::string::npos) << boxes.last();
    const auto& rows = w_->lstArqs()->files().rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].arquivo, "ammFonteReceita.TXT");
    EXPECT_EQ(rows[0].status, gen::FileStatus::Cancelled);
    EXPECT_FALSE(w_->lstArqs()->files().index(0, ColStatus).data(kProgressRole).isValid());
    EXPECT_FALSE(std::filesystem::exists(errolog()));
    EXPECT_TRUE(w_->PnSelecao()->isEnabled());
}

TEST_F(GeneratorRunTest, AResendOfTheCommissionAloneHasNoOverallSteps) {
    DialogRecorder dialogs;
    // Chooses only the first licitation in the selection window.
    dialogs.on_exec = [](QDialog& d) {
        auto& s = dynamic_cast<TFrmSelecLicitacao&>(d);
        s.model().toggle(0);
        s.BtnOk()->click();
        return d.result();
    };
    w_->CbTipo()->setCurrentIndex(1);
    w_->btnLicitacao()->click();
    w_->resend_box(gen::ResendBox::ComposicaoComissao)->setChecked(true);
    int events = 0;
    w_->set_run_events({[&](int) { ++events; }, [&](const QString&) { ++events; }, {}});
    w_->BtnOk()->click();
    w_->wait_for_run();
    // Only the commission's file is written, so the overall bar never advances from 0. The end
    // message can be either the plain end or the one about errors.
    EXPECT_EQ(events, 1); // only the commission's file
    EXPECT_EQ(w_->p1()->value(), 0);
    const std::string last = dialogs.last();
    EXPECT_TRUE(last.starts_with("Fim da Geração dos Arquivos") ||
                last.starts_with("Existem arquivos gerados com erro"))
        << last;
}

// The question asked when the generator or the program is closed while a run is going.
constexpr const char* kRunUnderWay = "Existe uma geração de arquivos em andamento.\rDeseja cancelá-la?";

TEST_F(GeneratorRunTest, ClosingDuringARunAsksAndNoLetsTheRunGoOn) {
    // With no answers queued, the recorder answers No.
    DialogRecorder boxes; // answers No
    int files = 0;
    w_->set_run_events({[&](int) {
                            // During the first file the side bar's exit is clicked, which asks the
                            // question.
                            if (++files == 1) main_->SbSair()->click();
                        },
                        {},
                        {}});
    w_->CkTodos()->click();
    w_->BtnOk()->click();
    w_->wait_for_run();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(kRunUnderWay));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Question);
    EXPECT_EQ(boxes.boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes.boxes[0].default_answer, Answer::No);
    // Answering No lets the run go on to its normal end message, with more files after the first,
    // and the generator stays open.
    EXPECT_EQ(boxes.boxes[1].text, qs(w_->last_result().message)) << "the run went on to its end";
    EXPECT_GT(files, 1);
    EXPECT_EQ(main_->child(), w_);
}

TEST_F(GeneratorRunTest, ClosingTheMainWindowDuringARunCancelsItAndEndsTheProgram) {
    DialogRecorder boxes;
    boxes.answers = {Answer::Yes};
    int files = 0;
    w_->set_run_events({[&](int) {
                            // Closing the main window during the first file asks, and the queued
                            // Yes cancels the run and ends the program.
                            if (++files == 1) main_->close();
                        },
                        {},
                        {}});
    w_->CkTodos()->click();
    w_->BtnOk()->click();
    // Waits until the recorder has counted the program's quit.
    while (boxes.quits == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One question; the run stopped in its first file and ended without its messages.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kRunUnderWay});
    EXPECT_EQ(files, 1);
    EXPECT_EQ(main_->child(), nullptr);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(boxes.quits, 1);
}

TEST_F(GeneratorRunTest, ClosingTheGeneratorWhileItsQueryRunsWaitsForTheCancel) {
    DialogRecorder boxes;
    boxes.answers = {Answer::Yes};
    bool posted = false, closed_in_run = false;
    w_->set_run_events({[&](int) {
                            // Posted now, handled once the writer runs again: the window asks, cancels
                            // and waits for the run to stop.
                            if (posted) return;
                            posted = true;
                            // The close is queued, so it is handled later by the event loop.
                            // closed_in_run records whether the run was still going at that
                            // moment.
                            QMetaObject::invokeMethod(
                                main_.get(),
                                [&] {
                                    closed_in_run = w_->running();
                                    main_->SbSair()->click();
                                },
                                Qt::QueuedConnection);
                        },
                        {},
                        {}});
    w_->CkTodos()->click();
    w_->BtnOk()->click();
    // Spins until the generator has left the main window, which includes waiting for a cancelled
    // run to stop.
    while (main_->child())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_FALSE(boxes.boxes.empty());
    // The question is expected only if the run was still going when the close was handled.
    if (closed_in_run) EXPECT_EQ(boxes.texts(), std::vector<std::string>{kRunUnderWay});
    EXPECT_TRUE(main_->side_bar()->isEnabled());
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(GeneratorRunTest, ATerminationSignalCancelsTheRunWithoutAQuestion) {
    DialogRecorder boxes;
    // The handler ends the program through the main window.
    TerminationSignals termination([this] { main_->end_program(); });
    ASSERT_TRUE(termination.installed());
    int files = 0;
    w_->set_run_events({[&](int) {
                            // SIGTERM is raised in the first file's event, then events are
                            // processed until the window reports a pending close.
                            if (++files > 1) return;
                            ::raise(SIGTERM);
                            // The handler only wrote to its pipe; the event loop does the rest.
                            while (!w_->close_pending())
                                QCoreApplication::processEvents();
                        },
                        {},
                        {}});
    w_->CkTodos()->click();
    w_->BtnOk()->click();
    while (boxes.quits == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A signal asks no question: the run stops in its first file, the generator is removed and the
    // main window hidden.
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(files, 1);
    EXPECT_EQ(main_->child(), nullptr);
    EXPECT_FALSE(main_->isVisible());

    // With nothing running, a signal closes the program the same way.
    TFrmPrincipalKORVAL2012 idle(ini_);
    idle.show();
    // A second handler on an idle main window: SIGINT closes it the same way, and the recorder's
    // quit count reaches 2.
    TerminationSignals again([&idle] { idle.end_program(); });
    ::raise(SIGINT);
    while (boxes.quits < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(idle.isVisible());
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
} // namespace korval::ui
