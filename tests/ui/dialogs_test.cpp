// Message boxes: Qt's buttons in Portuguese, the text as the program words it, and a width that
// shows the whole title.
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

// Expects Qt's own button texts to be translated, as loaded at start-up.
TEST(Dialogs, QtsOwnTextsArePortuguese) {
    // Loaded at start-up, as the program does.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Não"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // Answer::No as the last Box field becomes the box's default button.
    const auto mb =
        make_box(nullptr, Box{QStringLiteral("Atenção"), QStringLiteral("Deseja sair do Sistema?"),
                              Icon::Question, Buttons::YesNo, Answer::No});
    EXPECT_EQ(mb->button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(mb->button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(mb->defaultButton(), mb->button(QMessageBox::No));
}

TEST(Dialogs, BoxesShowTheirWholeTitleAndText) {
    struct Case {
        const char* title;
        const char* text;
    };
    // A title longer than its short text, a very short text, and a long text with a carriage
    // return that must wrap.
    const Case cases[] = {
        {"KORVAL 2012", "Selecione uma Entidade."},
        {"Atenção", "Ok"},
        {"KORVAL 2012", "Existem arquivos gerados com erro.\r3 arquivos escolhidos não foram gerados: não "
                        "disponíveis nesta versão (ammContaBancaria.TXT, ammRealizacaoReceita.TXT, "
                        "ammPagamentoRealizado.TXT)."},
    };
    for (const auto& c : cases) {
        const auto mb = make_box(nullptr, Box{QString::fromUtf8(c.title), QString::fromUtf8(c.text)});
        mb->show();
        // Processing events lets the shown box finish its layout before its sizes are read.
        QCoreApplication::processEvents();
        const QFontMetrics title_font(QApplication::font("QMdiSubWindowTitleBar"));
        // The box must be as wide as its title in the MDI title-bar font, plus kTitleBarExtra.
        EXPECT_GE(mb->width(), title_font.horizontalAdvance(mb->windowTitle()) + kTitleBarExtra) << c.text;
        // The box holds display_text of the input, not the raw string.
        EXPECT_EQ(mb->text(), display_text(QString::fromUtf8(c.text)));
        // The text's label is as tall as its wrapped lines need.
        for (QLabel* label : mb->findChildren<QLabel*>())
            if (label->text() == mb->text())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << c.text;
        mb->hide();
    }
}

} // namespace
} // namespace korval::ui
