#pragma once
// TRATA_ERRO_BANCO: which message boxes a database error message raises when a save is refused.
// The choice is a pure function; showing the boxes, processing pending window messages before each one
// and terminating the application are the caller's.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korval {

// A message box to show. Texts are UTF-8; "\r" separates lines as the product writes them.
struct DbMessageBox {
    enum class Icon { Warning, Error };
    std::string title;
    std::string text;
    Icon icon = Icon::Error;
    bool terminate_app = false; // after the box, the application is asked to terminate
};

// Who locked the database for maintenance (CADCLI.BLOQBANCO, BLOQNOME, BLOQMSG).
struct LockInfo {
    std::string bloqbanco, bloqnome, bloqmsg;
};

// The boxes for one database error message, in the order they are shown. `lock_lookup` reads the lock
// columns of the client record over its own connection; it is called only when the message says the
// database is locked, and returns nothing (or throws) when the look-up fails, in which case the generic
// box is shown instead. There is always at least one box.
std::vector<DbMessageBox> trata_erro_banco(std::string_view message,
                                           const std::function<std::optional<LockInfo>()>& lock_lookup);

} // namespace korval
