#pragma once
// Helpers of the window tests: a recorder that answers every box and dialog, and typing of text.
#include "ui/dialogs.h"

#include <QDialog>
#include <QString>

class QWidget;

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korval::test {

// Two licitations of the demo year for the correction windows: one homologated with its execution
// term, one without homologation date.
inline constexpr std::string_view kTwoLicitations = R"(
UPDATE CADCLI SET MEXER = '2012';
DELETE FROM CADLIC;
INSERT INTO CADLIC (NUMLIC, LICIT, NUMPRO, ANO, DATAE, DTPUB, DTENC, DTHOM, COMP, DISCR, PRAZOEX, PRAZOEXTP)
  VALUES ('0000001', 'CONVITE', 3, '2012', '2012-01-10', '2012-01-11', '2012-01-20', '2012-01-21', 3, 'PAPEL', '3', 'M');
INSERT INTO CADLIC (NUMLIC, LICIT, NUMPRO, ANO, DATAE, DTPUB, DTENC, COMP, DISCR)
  VALUES ('0000002', 'CONVITE', 4, '2012', '2012-01-05', '2012-01-06', '2012-05-02', 4, 'TONER');
)";

// Records every box; answers Yes/No boxes from `answers` (No when empty; Cancel for a Yes/No/Cancel box) and
// runs dialogs through `on_exec` (rejecting them when unset). Installed for its lifetime.
class DialogRecorder : public ui::DialogHook {
  public:
    DialogRecorder();
    ~DialogRecorder() override;

    ui::Answer box(QWidget* parent, const ui::Box& box) override;
    int exec(QDialog& dialog) override;
    QString choose_folder(QWidget* parent, const QString& start) override;
    void quit() override { ++quits; }

    // Texts of the boxes shown, as UTF-8.
    std::vector<std::string> texts() const;
    std::string last() const { return boxes.empty() ? std::string() : boxes.back().text.toStdString(); }

    std::vector<ui::Box> boxes;
    std::deque<ui::Answer> answers;
    std::function<int(QDialog&)> on_exec;
    std::vector<std::string> dialogs; // object names of the dialogs run
    QString folder;                   // the folder "chosen"
    int quits = 0;

  private:
    std::unique_ptr<ui::ScopedDialogHook> scoped_;
};

// The widget is shown and lies whole inside `top` (its top-level window) and inside every widget
// between them, so nothing of it is cut off or out of reach.
bool fully_visible(const QWidget* widget, const QWidget& top);

// Types text into the focused widget as key presses carrying the text (accented letters included).
void type_text(QWidget* widget, const QString& text);

} // namespace korval::test
