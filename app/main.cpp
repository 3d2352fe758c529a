// KORVAL 2012: the SIM-AM file generator of the ORBE accounting product.
#include "app/application.h"
#include "app/main_window.h"
#include "app/screenshots.h"
#include "app/termination.h"
#include "data/ini.h"
#include "ui/translations.h"

#include <optional>
#include <string>

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> ini;
    std::optional<std::filesystem::path> screenshots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ini" && i + 1 < argc)
            ini = argv[++i];
        else if (arg == "--screenshots" && i + 1 < argc)
            screenshots = argv[++i];
    }
    if (screenshots && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    korval::ui::KorvalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVAL 2012"));
    korval::ui::load_qt_translations(app);
    if (screenshots) return korval::ui::run_screenshots(*screenshots);

    // The main window comes first; the data module connects when it shows the client record.
    korval::ui::TFrmPrincipalKORVAL2012 window(ini ? *ini : korval::default_ini_path());
    // SIGTERM and SIGINT end the program as closing the window does, cancelling a run cleanly.
    korval::ui::TerminationSignals termination([&window] { window.end_program(); });
    window.showMaximized();
    return app.exec();
}
