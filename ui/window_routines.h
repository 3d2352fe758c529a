#pragma once
// Routines the windows share: a modal window over a darkened backdrop (MOSTRA_COM_FUNDO), the browse
// and edit states of register windows (BLOQUEIA_CAMPOS, LIBERA_CAMPOS) and the boxes for a database
// error (TRATA_ERRO_BANCO).
//
// Control kinds: QLineEdit is an edit (masked or plain), QComboBox a combo box, QTextEdit and
// QPlainTextEdit memos, QDateEdit a date picker, QCheckBox a check box, QToolButton a speed button,
// QTableView (and other item views) a data grid, QPushButton a button. A control that shows a field of
// the current record carries the dynamic property "dataBound" = true; its text is the record's and is
// never emptied. The dynamic property "tag" is the control's tag (0 when absent).
#include "data/db_messages.h"

#include <QColor>
#include <string_view>
#include <vector>

class QDialog;
class QWidget;

namespace korval {
class DataModule;
}

namespace korval::ui {

inline constexpr const char* kTag = "tag";
inline constexpr const char* kDataBound = "dataBound";

// Colours of the browse and edit states.
QColor browse_colour(); // light grey, RGB 232, 232, 232
QColor grid_colour();   // RGB 239, 239, 230
QColor button_face_colour();
QColor window_colour();

// The backdrop: dark grey RGB 83, 83, 83, 200 of 255 opaque, over the work area of the screen.
QColor backdrop_colour();
inline constexpr double kBackdropOpacity = 200.0 / 255.0;
inline constexpr int kBackdropSlots = 5;

// Shows `window` modally over a backdrop covering the work area. Up to five backdrops stack (a window
// opened from a window shown this way gets its own); with all five in use nothing is shown and the
// result is 0. Otherwise the window's result: a non-zero result is returned as it is (the caller reads
// the chosen row from the window); a zero result (closed without a choice) gives 2, "cancel".
// The window's "tag" property is copied to the backdrop while it lives.
int mostra_com_fundo(QDialog& window);

// The browse state of a register window (editing controls disabled and greyed).
void bloqueia_campos(QWidget& window);
// The edit state, the mirror of the browse state.
void libera_campos(QWidget& window);

// Shows the boxes of a database error message, letting pending events through before each one; a box
// that ends the program asks the application to quit after it. Always true.
bool trata_erro_banco(QWidget* parent, const std::vector<DbMessageBox>& boxes);
bool trata_erro_banco(QWidget* parent, const DataModule& dm, std::string_view message);

} // namespace korval::ui
