/*
 * Shows a Yes/No/Cancel question with Cancel as the default; Yes returns the save callback's
 * result, No runs discard and returns true, and Cancel returns false.
 */
#include "registers/ui/leave_question.h"

#include "ui/dialogs.h"

namespace korval::ui {

bool may_leave_with_changes(QWidget* parent, const std::function<bool()>& save,
                            const std::function<void()>& discard) {
    const Answer a = show_box(parent, Box{QStringLiteral("Atenção"), QString::fromUtf8(kAlteracoesNaoSalvas),
                                          Icon::Question, Buttons::YesNoCancel, Answer::Cancel});
    if (a == Answer::Yes) return save();
    if (a == Answer::No) {
        discard();
        return true;
    }
    return false;
}

} // namespace korval::ui
