// The window tests run inside the program's application object, off screen. A box that a test did not
// expect fails the test instead of waiting for a person.
#include "app/application.h"
#include "ui/dialogs.h"
#include "ui/translations.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace {

class UnexpectedDialogs : public korval::ui::DialogHook {
  public:
    korval::ui::Answer box(QWidget*, const korval::ui::Box& b) override {
        ADD_FAILURE() << "unexpected box: " << b.text.toStdString();
        return b.buttons == korval::ui::Buttons::YesNo ? korval::ui::Answer::No : korval::ui::Answer::Ok;
    }
    int exec(QDialog& d) override {
        ADD_FAILURE() << "unexpected dialog: " << d.objectName().toStdString();
        return QDialog::Rejected;
    }
    QString choose_folder(QWidget*, const QString&) override { return {}; }
    void quit() override { ADD_FAILURE() << "unexpected quit"; }
};

// The off-screen platform's notes about window hints say nothing about the program.
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    korval::ui::KorvalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVAL 2012"));
    korval::ui::load_qt_translations(app);
    UnexpectedDialogs unexpected;
    korval::ui::ScopedDialogHook hook(unexpected);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
