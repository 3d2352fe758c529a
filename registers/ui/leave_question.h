#pragma once
// The one question a register or correspondence window asks when it is left with unsaved changes:
// save them, discard them, or stay in the window with them.
#include <functional>

class QWidget;

namespace korval::ui {

inline constexpr const char* kAlteracoesNaoSalvas =
    "Existem alterações não salvas. Deseja salvá-las antes de sair?";

// Asks the question (Yes: save, No: discard, Cancel: stay). Returns whether the window may close:
// after `save` succeeded, or after `discard`. Staying, or a save that fails (which reports why),
// keeps the window open with the edits.
bool may_leave_with_changes(QWidget* parent, const std::function<bool()>& save,
                            const std::function<void()>& discard);

} // namespace korval::ui
