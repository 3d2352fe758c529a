// The court code-table converter windows and the export-folder window: the default output file, a
// conversion and a refused one, the spreadsheet chosen through the file dialog, the folders kept in
// the INI, and the hidden side-bar entries that open them.
#include "app/main_window.h"
#include "data/ini.h"
#include "imports/ui/code_table_window.h"
#include "imports/ui/dir_import_window.h"
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::TempDir;

// Spreadsheet fixtures live under code_tables in the folder fixed at build time by
// KORVAL_FIXTURES_DIR.
std::string fixture(const std::string& name) {
    return (std::filesystem::path(KORVAL_FIXTURES_DIR) / "code_tables" / name).string();
}

// Reads the whole file in binary mode, so a rewritten file can be compared byte for byte.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ImportWindowsTest : public ::testing::Test {
  protected:
    // The INI points the database path at the temporary folder, with a trailing slash, and holds
    // one export folder. Lines end in CR LF.
    void SetUp() override {
        ini_ = dir_ / "orbe.ini";
        std::ofstream(ini_) << "[ORBE]\r\nCaminho_Base_Dados=" << dir_.path().string()
                            << "/\r\n[KORVAL2012]\r\nFOLHA=C:\\FOLHA\\\r\n";
    }
    TempDir dir_;
    std::filesystem::path ini_;
    DialogRecorder rec_;
};

TEST_F(ImportWindowsTest, ConvertsIntoTheCourtTablesFolder) {
    // Because TABDEF exists, the window proposes its own output file there.
    std::filesystem::create_directories(dir_ / "TABDEF");
    TFrmFontes_PR w(ini_);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Importar Fontes de Recursos do TCE e gerar XML");
    const auto out = dir_ / "TABDEF" / "PR_FONTESRECURSOS.XML";
    EXPECT_EQ(w.EdtDestino()->text().toStdString(), out.string());
    // The window must fit on a 1024 by 768 screen.
    EXPECT_LE(w.sizeHint().width(), 1024);
    EXPECT_LE(w.sizeHint().height(), 768);

    // "Caminho" puts the file chosen in the dialog into the box.
    rec_.on_exec = [](QDialog& d) {
        auto& files = dynamic_cast<QFileDialog&>(d);
        files.selectFile(QString::fromStdString(fixture("fontes.xlsx")));
        return int(QDialog::Accepted);
    };
    w.BtnCaminho()->click();
    EXPECT_EQ(w.EdtCaminho()->text().toStdString(), fixture("fontes.xlsx"));

    w.BtnGerar()->click();
    EXPECT_EQ(rec_.last(), "Conversão OK.");
    // A successful conversion shows "Conversão OK." and leaves the gauge at its maximum.
    EXPECT_EQ(w.Gauge()->value(), w.Gauge()->maximum());
    const std::string written = read(out);
    EXPECT_NE(written.find("FONTERECURSO=\"011\""), std::string::npos);

    // A sheet with an empty row between data rows fails and leaves the file as it was.
    w.EdtCaminho()->setText(QString::fromStdString(fixture("fontes_vazia.xlsx")));
    w.BtnGerar()->click();
    EXPECT_EQ(rec_.last(),
              "ERRO.1--\rA linha 2 da planilha está vazia, mas há linhas preenchidas depois dela.");
    EXPECT_EQ(rec_.boxes.back().icon, Icon::Error);
    // The refused conversion left the earlier output byte for byte.
    EXPECT_EQ(read(out), written);
}

// Without a TABDEF folder no output file is proposed, so Gerar refuses until one is typed.
TEST_F(ImportWindowsTest, NoDefaultOutputWithoutTheCourtTablesFolder) {
    TFrmReceita_PR w(ini_);
    w.show();
    EXPECT_EQ(w.objectName().toStdString(), "TFrmReceita_PR");
    EXPECT_TRUE(w.EdtDestino()->text().isEmpty());
    w.EdtCaminho()->setText(QString::fromStdString(fixture("receitas.xlsx")));
    w.BtnGerar()->click();
    EXPECT_EQ(rec_.last(), "Informe o arquivo XML a gerar.");
    w.EdtDestino()->setText(QString::fromStdString((dir_ / "R.XML").string()));
    w.BtnGerar()->click();
    EXPECT_EQ(rec_.last(), "Conversão OK.");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "R.XML"));
}

TEST_F(ImportWindowsTest, ExportFoldersAreReadAndWritten) {
    TFrmDirImport w(ini_);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Diretórios de Arquivos Auxiliares (SIM-AM)");
    // Box 0 is loaded from FOLHA in the INI; box 1 has no key yet and is empty.
    EXPECT_EQ(w.box(0)->text().toStdString(), "C:\\FOLHA\\");
    EXPECT_TRUE(w.box(1)->text().isEmpty());
    rec_.folder = "/dados/arrecadacao";
    // The folder picker fills only row 1, in backslashes with a trailing separator.
    w.browse(1)->click();
    EXPECT_EQ(w.box(1)->text().toStdString(), "\\dados\\arrecadacao\\");
    EXPECT_TRUE(w.box(2)->text().isEmpty()); // only its own row
    // Typed without a trailing backslash, the folder is stored with one.
    w.box(3)->setText("D:\\ALMOX");
    w.BtnConfirmar()->click();
    EXPECT_EQ(rec_.last(), "Salvo com Sucesso!");
    IniFile ini(ini_);
    EXPECT_EQ(ini.get("KORVAL2012", "FOLHA"), "C:\\FOLHA\\");
    EXPECT_EQ(ini.get("KORVAL2012", "PASTA_ARRECADACAO"), "\\dados\\arrecadacao\\");
    EXPECT_EQ(ini.get("KORVAL2012", "PASTA_ALMOXARIFADO"), "D:\\ALMOX\\");
    // The ORBE section is kept unchanged when the folders are saved.
    EXPECT_EQ(ini.get("ORBE", "Caminho_Base_Dados"), dir_.path().string() + "/");
}

TEST_F(ImportWindowsTest, ClosingWithChangedFoldersAsksToSaveDiscardOrStay) {
    struct Case {
        Answer answer;
        bool closed;
        std::string stored; // the FOLHA key afterwards
    };
    // Cancel keeps the window open and nothing saved, No closes without saving, and Yes saves the
    // edit with a trailing backslash and closes.
    const Case cases[] = {
        {Answer::Cancel, false, "C:\\FOLHA\\"},
        {Answer::No, true, "C:\\FOLHA\\"},
        {Answer::Yes, true, "D:\\RH\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        {
            // Each case resets FOLHA first, so earlier saves do not leak into later cases.
            IniFile ini(ini_);
            ini.set("KORVAL2012", "FOLHA", "C:\\FOLHA\\");
            ini.save();
        }
        TFrmDirImport w(ini_);
        w.show();
        // Unchanged: Cancelar closes without a question.
        w.BtnCancelar()->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(rec_.boxes.empty());
        w.show();
        w.box(0)->setText("D:\\RH");
        rec_.answers = {c.answer};
        w.BtnCancelar()->click();
        ASSERT_FALSE(rec_.boxes.empty());
        EXPECT_EQ(rec_.boxes[0].text.toStdString(),
                  "Existem alterações não salvas. Deseja salvá-las antes de sair?");
        EXPECT_EQ(rec_.boxes[0].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(w.isVisible(), !c.closed);
        EXPECT_EQ(IniFile(ini_).get("KORVAL2012", "FOLHA"), c.stored);
        if (!c.closed) EXPECT_EQ(w.box(0)->text().toStdString(), "D:\\RH"); // the edit is kept
        // The recorded boxes are cleared so the next case starts with none.
        rec_.boxes.clear();
    }
}

TEST_F(ImportWindowsTest, AFailedSaveOnClosingKeepsTheWindowAndItsEdits) {
    // The INI path is a directory, so the save cannot write to it.
    const auto folder = dir_ / "orbe_pasta.ini"; // a folder where the INI should be: it cannot be written
    std::filesystem::create_directories(folder);
    TFrmDirImport w(folder);
    w.show();
    w.box(0)->setText("D:\\RH");
    rec_.answers = {Answer::Yes};
    w.BtnCancelar()->click();
    // Yes tries to save, and the failure is a second, Error box. The window stays open with the
    // edit, and the directory is left in place.
    ASSERT_EQ(rec_.boxes.size(), 2u);
    EXPECT_EQ(rec_.boxes[1].icon, Icon::Error);
    EXPECT_NE(rec_.boxes[1].text.toStdString().find("Não foi possível gravar"), std::string::npos);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.box(0)->text().toStdString(), "D:\\RH");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Answering No then closes without saving.
    rec_.answers = {Answer::No};
    w.BtnCancelar()->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(ImportWindowsEntries, HiddenEntriesOpenTheirWindows) {
    TempDir dir;
    const auto ini = create_work_folder(dir.path(), {});
    DialogRecorder rec;
    TFrmPrincipalKORVAL2012 main(ini);
    main.show();
    // Each button is hidden yet still opens its window when clicked. The recorder lists the
    // dialogs by object name in click order.
    for (const char* name : {"BtnImpReceitas", "BtnImpDespesas", "BtnImpFontes", "BtnImpPlano",
                             "BtnImpReceitasFontes", "BtnImportacoes"}) {
        QToolButton* b = main.button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isHidden()) << name;
        b->click();
    }
    EXPECT_EQ(rec.dialogs, (std::vector<std::string>{"TFrmReceita_PR", "TFrmCatec_PR", "TFrmFontes_PR",
                                                     "TFrmImportaPlanoContabil_PR",
                                                     "TFrmImportaReceitasFontes_PR", "TFrmDirImport"}));
}

} // namespace
} // namespace korval::ui
