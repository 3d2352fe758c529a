#pragma once
// The main window's side bar as data: its groups and, in order, every button with its caption, what
// it opens, and the menus some buttons show. A tool becomes available by giving its entry an opener;
// an entry without one is shown disabled as not available in this version.
#include <span>
#include <string_view>

namespace korval::ui {

class TFrmPrincipalKORVAL2012;

// Opens a tool from the main window (a child window, a modal window, a report or a message).
using Opener = void (*)(TFrmPrincipalKORVAL2012&);

struct SideBarGroup {
    std::string_view caption;
    bool hidden;        // created hidden; nothing shows it
    bool open_at_start; // opened when the main window shows
};

struct MenuEntry {
    std::string_view caption;
    Opener open;      // null: not available in this version
    bool line_before; // a separator line above the item
};

struct SideBarEntry {
    std::string_view group;
    std::string_view name;    // object name of the button
    std::string_view caption; // caption as designed
    std::string_view shown;   // two-line caption given when the window shows ("\r" between), or empty
    bool hidden;              // created hidden; nothing shows it
    Opener open;              // what a click opens; null for a menu button or a tool not in this version
    std::span<const MenuEntry> menu; // the pop-up menu of a menu button
};

std::span<const SideBarGroup> side_bar_groups();
std::span<const SideBarEntry> side_bar_entries();

// The tooltip of an entry whose tool is not in this version.
inline constexpr const char* kNotAvailable = "Não disponível nesta versão";
// What the register menu items still in development say.
inline constexpr const char* kEmDesenvolvimento = "Em Desenvolvimento!";

} // namespace korval::ui
