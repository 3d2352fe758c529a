// The lock window, the web commitments window and the editor choice window, opened from the side bar.
#include "app/main_window.h"
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"
#include "tools/system_lock.h"
#include "tools/ui/agreements_report.h"
#include "tools/ui/editor_choice_window.h"
#include "tools/ui/licitation_correction_windows.h"
#include "tools/ui/sequences_window.h"
#include "tools/ui/system_lock_window.h"
#include "tools/ui/web_commitments_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::TempDir;

// Each test gets a fresh work folder. ini_ is the path create_work_folder returns, used to open
// data modules and the main window.
class MaintenanceWindows : public ::testing::Test {
  protected:
    void SetUp() override { ini_ = create_work_folder(dir_.path(), {}); }
    TempDir dir_;
    std::filesystem::path ini_;
};

TEST_F(MaintenanceWindows, EachOpensFromItsSideBarEntryAndFits) {
    TFrmPrincipalKORVAL2012 main(ini_);
    DialogRecorder rec;
    // Each click runs its window as a modal dialog through the recorder, which records the object
    // names in click order.
    for (const char* name : {"BtnTrava", "BtnEmpenhosWeb", "BtnBlocoNotas"}) {
        main.button(name)->click();
        ASSERT_FALSE(rec.dialogs.empty()) << name;
    }
    EXPECT_EQ(rec.dialogs, (std::vector<std::string>{"FrmTrava", "FrmEmpenhosWeb", "frmCaminhoNotas"}));
    DataModule& dm = *main.data_module();
    // The windows are built again and shown without a modal run, so their sizes can be checked
    // against 1024×768.
    TFrmTrava trava(dm);
    TFrmEmpenhosWeb web(dm);
    TfrmCaminhoNotas notas(dm);
    for (QWidget* w : std::initializer_list<QWidget*>{&trava, &web, &notas}) {
        w->show();
        EXPECT_LE(w->width(), 1024);
        EXPECT_LE(w->height(), 768);
    }
}

TEST_F(MaintenanceWindows, LockAsksThenStoresTheLastDayOfTheMonth) {
    DataModule dm(ini_);
    // Clearing the lock makes the window start at index 0, the "Não Utiliza" entry, with 13
    // entries in all.
    dm.db().execute("UPDATE CADCLI SET TRAVAFINAL = NULL");
    TFrmTrava w(dm);
    w.show();
    EXPECT_EQ(w.months()->currentIndex(), 0);
    EXPECT_EQ(w.months()->count(), 13);
    DialogRecorder rec;
    // Index 2 means February, whose last day in 2012 is the 29th, as the question shows.
    w.months()->setCurrentIndex(2);
    // Answering No stores nothing, so the lock stays unset.
    rec.answers = {Answer::No};
    w.confirm_button()->click();
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"Travar o sistema até a data: 29/02/2012?"}));
    EXPECT_EQ(tools::read_lock(dm.db()), std::nullopt);
    rec.answers = {Answer::Yes};
    w.confirm_button()->click();
    EXPECT_EQ(rec.last(), "Salvo com sucesso");
    EXPECT_EQ(tools::read_lock(dm.db()), (Date{2012, 2, 29}));
    // Shown again: the month of the lock is selected; "Não Utiliza" clears it.
    TFrmTrava again(dm);
    again.show();
    EXPECT_EQ(again.months()->currentIndex(), 2);
    again.months()->setCurrentIndex(0);
    rec.answers = {Answer::Yes};
    again.confirm_button()->click();
    EXPECT_EQ(tools::read_lock(dm.db()), std::nullopt);
}

TEST_F(MaintenanceWindows, WebFileWithErrorsLeavesTheLock) {
    DataModule dm(ini_);
    // Starts without a lock, so the last check shows that a run with errors did not set one.
    dm.db().execute("UPDATE CADCLI SET TRAVAFINAL = NULL");
    TFrmEmpenhosWeb w(dm);
    DialogRecorder rec;
    w.show();
    // The initial date defaults to today.
    EXPECT_EQ(w.initial_date()->date(), QDate::currentDate());
    // Confirming with no entity selected only shows a message.
    w.findChild<QPushButton*>("BtnConfirmar")->click();
    EXPECT_EQ(rec.last(), "Selecione uma Entidade.");
    ASSERT_GT(w.entities()->count(), 0);
    // Entity names are shown in upper case.
    EXPECT_EQ(w.entities()->itemText(0), w.entities()->itemText(0).toUpper());
    TempDir out;
    // The recorder's folder is the answer to the folder chooser; the folder field then ends with
    // the platform's separator.
    rec.folder = QString::fromStdString(out.path().string());
    w.findChild<QToolButton*>("BtnPasta")->click();
    EXPECT_TRUE(w.folder()->text().endsWith(QDir::separator()));
    w.entities()->setCurrentIndex(0);
    w.initial_date()->setDate(QDate(2012, 1, 1));
    w.final_date()->setDate(QDate(2012, 1, 31));
    // The file is written even though it has errors, the user is pointed to the error log, and the
    // lock stays unset.
    w.confirm();
    EXPECT_TRUE(std::filesystem::exists(out / "ammEmpenhoweb.TXT"));
    EXPECT_EQ(rec.last(), "Arquivo gerado com erro! \rVerifique o relatório de Log de erros.");
    EXPECT_EQ(tools::read_lock(dm.db()), std::nullopt);
}

TEST_F(MaintenanceWindows, EditorPathIsSavedInTheIni) {
    DataModule dm(ini_);
    TfrmCaminhoNotas w(dm);
    w.show();
    EXPECT_EQ(w.path_edit()->text(), "");
    // Replacing the file chooser lets browse take the path without opening a dialog.
    w.set_file_chooser([](QWidget*) { return QStringLiteral("/usr/bin/gedit"); });
    w.browse();
    DialogRecorder rec;
    w.save();
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"Parâmetro Salvo Com Sucesso!"}));
    // The ini stores the path with native separators, and a new window reads it back the same way.
    EXPECT_EQ(dm.ini().get("KORVAL2012", "BLOCO_NOTAS"),
              QDir::toNativeSeparators("/usr/bin/gedit").toStdString());
    TfrmCaminhoNotas again(dm);
    again.show();
    EXPECT_EQ(again.path_edit()->text(), QDir::toNativeSeparators("/usr/bin/gedit"));
}

} // namespace
} // namespace korval::ui

namespace korval::ui {
namespace {

// Each source is numbered 1000 + s and gets `lines` expense memo lines, each ending in "\r". Only
// source 0 gets a bank account line.
AgreementsReportData agreements(int sources, int lines) {
    AgreementsReportData d;
    d.page.client = "MUNICÍPIO DE SANTA RITA DO IGUAÇU";
    d.page.cnpj = "76.123.456/0001-90";
    d.page.print_date = "06/03/2012";
    d.page.print_time = "09:00:00";
    for (int s = 0; s < sources; ++s) {
        tools::FundSourceUse f{1000 + s, "001", std::to_string(s), "FONTE " + std::to_string(s), {}, {},
                               {},       {}};
        for (int l = 0; l < lines; ++l)
            f.despesa += " (" + std::to_string(l) + "-2001-MANUTENÇÃO)\r";
        if (s == 0) f.conta = " (5-12345-6-PROPRIOS)\r";
        d.sources.push_back(std::move(f));
    }
    return d;
}

TEST(AgreementsReportPages, HeaderGroupsAndColumns) {
    const auto pages = layout_agreements_report(agreements(2, 1));
    // Two sources with one line each fit on a single page.
    ASSERT_EQ(pages.size(), 1u);
    const QStringList t = pages[0].texts();
    for (const char* expected :
         {"MUNICÍPIO DE SANTA RITA DO IGUAÇU", "CNPJ:", "Página:", "SIM-AM - RELAÇÃO DE CONVENIOS ",
          "RECEITA", "DESPESA", "BANCO", "CONVENIO", "1000", "FONTE 0", "1001", "FONTE 1",
          " (0-2001-MANUTENÇÃO)", " (5-12345-6-PROPRIOS)", "Data:", "06/03/2012", "Hora:", "09:00:00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected;
}

TEST(AgreementsReportPages, LongMemosAndManySourcesRunOnto) {
    struct Case {
        int sources, lines;
        std::size_t pages;
    };
    // One short source fits one page. A 120-line memo runs onto three pages, and 60 one-line
    // sources take four.
    for (const Case& c : {Case{1, 1, 1}, Case{1, 120, 3}, Case{60, 1, 4}}) {
        const auto pages = layout_agreements_report(agreements(c.sources, c.lines));
        EXPECT_EQ(pages.size(), c.pages) << c.sources << "x" << c.lines;
        // Every memo line is printed once.
        int printed = 0;
        for (const auto& p : pages)
            printed += static_cast<int>(p.texts().filter(QStringLiteral("-2001-MANUTENÇÃO")).size());
        EXPECT_EQ(printed, c.sources * c.lines);
        // The last page shows its own number, which equals the page count.
        EXPECT_TRUE(pages.back().texts().contains(QString::number(pages.size())));
    }
}

TEST_F(MaintenanceWindows, AgreementsReportOpensFromTheMenuAndWritesAPdf) {
    TFrmPrincipalKORVAL2012 main(ini_);
    DialogRecorder rec;
    // The report opens as a modal dialog, which the recorder catches by name; the PDF is then
    // written from the same data source.
    show_agreements_report(&main, *main.data_module());
    EXPECT_EQ(rec.dialogs, std::vector<std::string>{"FRelListaConvenios"});
    TempDir out;
    std::string error;
    ASSERT_TRUE(write_agreements_pdf(agreements_report_data(*main.data_module()), out / "c.pdf", error))
        << error;
    EXPECT_GT(std::filesystem::file_size(out / "c.pdf"), 1000u);
}

} // namespace
} // namespace korval::ui

namespace korval::ui {
namespace {

// Adds a data module on the work folder and loads two licitations into it. The module is held by
// pointer because the folder only exists after the base SetUp.
class CorrectionWindows : public MaintenanceWindows {
  protected:
    void SetUp() override {
        MaintenanceWindows::SetUp();
        dm_ = std::make_unique<DataModule>(ini_);
        dm_->db().run_script(test::kTwoLicitations);
    }
    std::unique_ptr<DataModule> dm_;
};

TEST_F(CorrectionWindows, OpenFromTheAjustesMenu) {
    TFrmPrincipalKORVAL2012 main(ini_);
    DialogRecorder rec;
    // Triggers every menu item except the separators; the three windows must open in menu order.
    for (QAction* a : main.menu("BtnAjustes")->actions())
        if (!a->isSeparator()) a->trigger();
    EXPECT_EQ(rec.dialogs, (std::vector<std::string>{"FrmCorrigirLicitacaoSequencia", "FrmCorrigirLicitacao",
                                                     "FrmCorrigirParecerLicitacao"}));
}

TEST_F(CorrectionWindows, SequenceColoursTheCallOutOfOrder) {
    TFrmCorrigirLicitacaoSequencia w(*dm_);
    w.show();
    // The label counts the two licitations in the script.
    EXPECT_EQ(w.total_label()->text(), "2 Registros Encontrados...");
    auto& m = w.model();
    const int datae = m.column_of(LicColumn::Datae);
    // Row 1's call date is coloured (255, 85, 85), which the test name says marks a call out of
    // order; row 0's is not.
    EXPECT_NE(m.data(m.index(0, datae), Qt::BackgroundRole).value<QColor>(), QColor(255, 85, 85));
    EXPECT_EQ(m.data(m.index(1, datae), Qt::BackgroundRole).value<QColor>(), QColor(255, 85, 85));
    EXPECT_EQ(m.data(m.index(1, m.column_of(LicColumn::Situacao)), Qt::DisplayRole).toString(), "D");
    // The legend names the letters the "ST." column shows.
    EXPECT_EQ(w.findChild<QLabel*>("legenda")->text(), "T = Andamento\nH = Homologada\nD = Anulada");
    // No way to add or delete a licitation from the grid.
    EXPECT_FALSE(m.insertRows(0, 1));
    // The model refuses both insertion and removal of rows.
    EXPECT_FALSE(m.removeRows(0, 1));
    DialogRecorder rec;
    // After the date is edited and saved, row 1 is no longer coloured, so the colour follows the
    // saved data.
    ASSERT_TRUE(m.setData(m.index(1, datae), "12/01/2012", Qt::EditRole));
    w.findChild<QPushButton*>("BtnSalvar")->click();
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"Atualizado com Sucesso!"}));
    EXPECT_NE(w.model().data(w.model().index(1, datae), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 85, 85));
}

TEST_F(CorrectionWindows, DatesWindowSavesSpeciesAndRefusalKeepsTheEdits) {
    TFrmCorrigirLicitacao w(*dm_);
    w.show();
    auto& m = w.model();
    ASSERT_EQ(m.rowCount(), 2);
    const int especie = m.column_of(LicColumn::Especie);
    EXPECT_EQ(m.data(m.index(0, especie), Qt::BackgroundRole).value<QColor>(), QColor(255, 85, 85));
    DialogRecorder rec;
    // The dialog stub selects the row whose code is "08" and accepts, so choose_species stores 8
    // in the selected row.
    rec.on_exec = [](QDialog& d) {
        auto& lista = dynamic_cast<TFListaEspecie&>(d);
        auto* model = lista.grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == "08")
                lista.grid()->setCurrentIndex(model->index(r, 0));
        return int(QDialog::Accepted);
    };
    w.grid()->setCurrentIndex(m.index(0, especie));
    w.choose_species();
    EXPECT_EQ(m.rows()[0].especietce, 8);
    // "Apagar Campo" empties a date; a term too long for its column is refused and nothing is written.
    w.grid()->setCurrentIndex(m.index(0, m.column_of(LicColumn::Dtpub)));
    // Clearing the publication date is allowed on this window.
    EXPECT_TRUE(m.clear_cell(w.grid()->currentIndex()));
    // "12345" is too long for the term column, so the save fails. The edits stay in the model, and
    // the database still matches the model's original rows.
    ASSERT_TRUE(m.setData(m.index(1, m.column_of(LicColumn::Prazoex)), "12345", Qt::EditRole));
    EXPECT_FALSE(w.save());
    EXPECT_TRUE(m.modified());
    EXPECT_EQ(tools::load_corrections(dm_->db(), tools::CorrectionKind::Dates, 1), m.before());
    // "12" fits, and the save then writes all three edits: species 8, the cleared date and the
    // term.
    ASSERT_TRUE(m.setData(m.index(1, m.column_of(LicColumn::Prazoex)), "12", Qt::EditRole));
    // Clearing the boxes leaves only the success message to compare.
    rec.boxes.clear();
    EXPECT_TRUE(w.save());
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"Alteração Salva Com Sucesso!"}));
    const auto saved = tools::load_corrections(dm_->db(), tools::CorrectionKind::Dates, 1);
    EXPECT_EQ(saved[0].especietce, 8);
    EXPECT_EQ(saved[0].dtpub, std::nullopt);
    EXPECT_EQ(saved[1].prazoex, "12");
}

TEST_F(CorrectionWindows, OpinionPickListsKeepTheLetterAndClosingAsks) {
    auto w = std::make_unique<TFrmCorrigirParecerLicitacao>(*dm_);
    w->show();
    auto& m = w->model();
    EXPECT_EQ(pick_list(LicColumn::TpDoc), (QStringList{"CPF", "OAB"}));
    // Only the first letter of a pick-list entry is stored: "OAB" becomes "O" and the opinion
    // entry becomes "J".
    ASSERT_TRUE(m.setData(m.index(0, m.column_of(LicColumn::TpDoc)), QString("OAB").left(1), Qt::EditRole));
    ASSERT_TRUE(m.setData(m.index(0, m.column_of(LicColumn::Parecer)),
                          QString::fromUtf8("J - JURÍDICO JULGAMENTO").left(1), Qt::EditRole));
    EXPECT_EQ(m.rows()[0].parecerresptpdoc, "O");
    EXPECT_EQ(m.rows()[0].parecer, "J");
    // "Apagar Campo" acts on the opinion columns, never on the year or the call date.
    EXPECT_FALSE(m.clear_cell(m.index(0, m.column_of(LicColumn::Ano))));
    EXPECT_FALSE(m.clear_cell(m.index(0, m.column_of(LicColumn::Datae))));
    EXPECT_TRUE(m.clear_cell(m.index(0, m.column_of(LicColumn::Parecer))));
    DialogRecorder rec;
    // Answering No to the save question closes the window without writing, so the stored document
    // type stays "".
    rec.answers = {Answer::No};
    w->findChild<QPushButton*>("BtnVoltar")->click();
    EXPECT_EQ(rec.texts(),
              (std::vector<std::string>{"Existem alterações não salvas. Deseja salvá-las antes de sair?"}));
    EXPECT_EQ(tools::load_corrections(dm_->db(), tools::CorrectionKind::Opinion, 1)[0].parecerresptpdoc, "");
}

} // namespace
} // namespace korval::ui

namespace korval::ui {
namespace {

TEST_F(MaintenanceWindows, SequencesWindowRunsTheCheckedOptions) {
    TFrmPrincipalKORVAL2012 main(ini_);
    DialogRecorder rec;
    main.button("BtnSequencias")->click();
    EXPECT_EQ(rec.dialogs, std::vector<std::string>{"FrmAtualizaViewliq"});
    DataModule dm(ini_);
    // Starts with TRAVA cleared in CADCLI before this window is built.
    dm.db().execute("UPDATE CADCLI SET TRAVA = NULL");
    TFrmAtualizaViewliq w(dm);
    w.show();
    // The window offers nine options, and the first entity is preselected.
    ASSERT_EQ(w.options().size(), 9u);
    EXPECT_EQ(w.entities()->currentIndex(), 0);
    // Running with no option checked only shows a message.
    w.BtnOkClick();
    EXPECT_EQ(rec.last(), "Selecione pelo menos uma das Opções!");
    // Option 3 alone runs and reports success.
    w.options()[3]->setChecked(true);
    w.BtnOkClick();
    EXPECT_EQ(rec.last(), "Atualização de Códigos Realizada com Sucesso");
    // The demo's March payments are numbered already: numbering January's warns, in a sentence.
    rec.boxes.clear();
    w.options()[3]->setChecked(false);
    w.options()[7]->setChecked(true);
    // The warning comes first, then the success message, so a warning does not stop the run.
    w.BtnOkClick();
    EXPECT_EQ(rec.texts(),
              (std::vector<std::string>{"Os meses seguintes ao bimestre já têm sequência em "
                                        "\"Pagamentos\"; atualize também os bimestres seguintes.",
                                        "Atualização de Códigos Realizada com Sucesso"}));
    // A January liquidation without a number stops the second bimester: the gap, then the error.
    dm.db().execute("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = NULL WHERE DATAE < '2012-02-01'");
    rec.boxes.clear();
    w.options()[7]->setChecked(false);
    w.options()[3]->setChecked(true);
    w.bimester()->setCurrentIndex(1);
    w.BtnOkClick();
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"Liquidação com código sequencial nulo para o mês 1",
                                                     "Ocorreu erro na atualização de sequencias"}));
    ASSERT_EQ(rec.boxes.size(), 2u);
    // The gap message is titled "Aviso", and the final message uses the error icon.
    EXPECT_EQ(rec.boxes[0].title, "Aviso");
    EXPECT_EQ(rec.boxes[1].icon, Icon::Error);
}

} // namespace
} // namespace korval::ui
