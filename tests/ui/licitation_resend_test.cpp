// A licitation resend from the generator window, end to end on the demo working folder: the
// licitations are found and marked in the selection window, three resend boxes are checked, and the
// run writes those three files, in the resend order, with the chosen licitations only.
#include "app/main_window.h"
#include "data/platform.h"
#include "data/routines.h"
#include "data/win1252.h"
#include "generator/ui/file_list.h"
#include "generator/ui/generator_window.h"
#include "generator/ui/licitation_selection.h"
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;

// Fields 2 (modality) and 4 (number within it) of each record of a file, trimmed: "06|1".
std::vector<std::string> modality_and_number(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::istringstream in(from_win1252(korval::test::read_file(file)));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string field;
        while (std::getline(f, field, '|'))
            fields.push_back(field);
        out.push_back(trimmed(fields.at(1)) + "|" + trimmed(fields.at(3)));
    }
    return out;
}

TEST(LicitationResend, TheGeneratorWindowResendsTheLicitationsChosenInTheSelectionWindow) {
    korval::test::TempDir dir;
    const auto ini = create_work_folder(dir.path(), {});
    TFrmPrincipalKORVAL2012 main(ini);
    main.show();
    main.button("BtnGerador")->click();
    auto* w = dynamic_cast<TFrmGeraArquivos*>(main.child());
    ASSERT_NE(w, nullptr);

    DialogRecorder dialogs;
    dialogs.on_exec = [](QDialog& d) {
        auto& s = dynamic_cast<TFrmSelecLicitacao&>(d);
        // The homologated pregão of January and the concorrência of February, each found by its
        // process number and marked.
        for (const char* proclic : {"000003/12", "000001/12"}) {
            s.EdNumLicit()->setText(QString::fromUtf8(proclic));
            s.BtnPesquisar()->click();
            EXPECT_EQ(s.model().rowCount(), 1) << proclic;
            s.model().toggle(0);
        }
        s.EdNumLicit()->clear();
        s.BtnPesquisar()->click();
        s.BtnOk()->click();
        return d.result();
    };
    w->CbTipo()->setCurrentIndex(1);
    w->btnLicitacao()->click();
    EXPECT_EQ(dialogs.dialogs, std::vector<std::string>{"FrmSelecLicitacao"});
    EXPECT_EQ(w->cds_temp(), (std::vector<std::string>{"1000112", "1000312"}));

    for (auto box : {gen::ResendBox::Parecer, gen::ResendBox::Licitacao, gen::ResendBox::Vencedores})
        w->resend_box(box)->setChecked(true);
    const auto out = platform::local_path(us(w->EdPasta()->text()));
    w->BtnOk()->click();
    w->wait_for_run();

    std::vector<std::string> rows;
    for (const auto& r : w->lstArqs()->files().rows())
        rows.push_back(r.arquivo);
    EXPECT_EQ(rows, (std::vector<std::string>{"ammLicitacao.TXT", "ammVencedorLicitacao.TXT",
                                              "ammParecerLicitacao.TXT"}));
    std::vector<std::string> on_disk;
    for (const auto& e : std::filesystem::directory_iterator(out))
        on_disk.push_back(e.path().filename().string());
    std::sort(on_disk.begin(), on_disk.end());
    EXPECT_EQ(on_disk, (std::vector<std::string>{"ammLicitacao.TXT", "ammParecerLicitacao.TXT",
                                                 "ammVencedorLicitacao.TXT"}));
    EXPECT_EQ(modality_and_number(out / "ammLicitacao.TXT"), (std::vector<std::string>{"03|1", "06|1"}));
    EXPECT_EQ(modality_and_number(out / "ammVencedorLicitacao.TXT"),
              (std::vector<std::string>{"03|1", "03|1", "06|1", "06|1"}));
    EXPECT_EQ(modality_and_number(out / "ammParecerLicitacao.TXT"),
              (std::vector<std::string>{"03|1", "06|1"}));
    const std::string last = dialogs.last();
    EXPECT_TRUE(last == "Fim da Geração dos Arquivos" || last == "Existem arquivos gerados com erro") << last;
    EXPECT_TRUE(w->PnSelecao()->isEnabled());
}

} // namespace
} // namespace korval::ui
