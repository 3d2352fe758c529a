/*
 * Finds and installs Qt's Brazilian Portuguese translation, trying each file name in each folder
 * in order and stopping at the first one that loads.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace korval::ui {

bool load_qt_translations(QCoreApplication& app) {
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& name : {QStringLiteral("qtbase_pt_BR"), QStringLiteral("qt_pt_BR")}) {
        for (const QString& folder : folders) {
            // Each attempt gets a fresh translator, and the unique_ptr deletes it when loading
            // fails.
            auto translator = std::make_unique<QTranslator>();
            if (!translator->load(name, folder)) continue;
            // The application object owns it from here on.
            translator->setParent(&app);
            return QCoreApplication::installTranslator(translator.release());
        }
    }
    return false;
}

} // namespace korval::ui
