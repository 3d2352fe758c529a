#pragma once
// Qt's own texts (the Yes and No of a box, the print and folder dialogs) in Brazilian Portuguese.
class QCoreApplication;

namespace korval::ui {

// Loads Qt's Portuguese translations (qtbase_pt_BR, or qt_pt_BR) from Qt's translations folder, or
// from a "translations" folder beside the executable (where a Windows installation keeps them).
// False when none was found; Qt's texts then stay in English.
bool load_qt_translations(QCoreApplication& app);

} // namespace korval::ui
