#include "desktop/keyboard_reference.h"

#include <cctype>

#include "ui/main_uir.h"
#include "ui/panels/panel_definition.h"

namespace desktop
{
namespace
{

// The text without its "&" marks ("&&" shows one "&").
std::string shown(const std::string &text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// The letter after a single "&", upper-cased; '\0' when none.
char markedLetter(const std::string &text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return '\0';
}

void addMenuItems(const std::vector<ui::MenuItemDefinition> &items, const std::string &path,
                  std::vector<ReferenceRow> *rows)
{
    for (const ui::MenuItemDefinition &item : items) {
        if (item.hidden || (item.callback.empty() && item.items.empty()))
            continue;
        const std::string where = path + " > " + shown(item.text);
        if (!item.shortcut.empty())
            rows->push_back({item.shortcut, where, "anywhere on the main panel"});
        if (const char letter = markedLetter(item.text))
            rows->push_back({std::string(1, letter), where, "while the " + path + " menu is open"});
        addMenuItems(item.items, where, rows);
    }
}

void addMenuBar(const ui::PanelDefinition &panel, std::vector<ReferenceRow> *rows)
{
    for (const ui::MenuItemDefinition &entry : panel.menus) {
        const std::string name = shown(entry.text);
        if (const char letter = markedLetter(entry.text))
            rows->push_back({std::string("Alt+") + letter,
                             entry.items.empty() ? name : "opens the " + name + " menu",
                             "the main panel's menu bar"});
        if (!entry.shortcut.empty())
            rows->push_back({entry.shortcut, name, "anywhere on the main panel"});
        addMenuItems(entry.items, name, rows);
    }
}

void addPanelKeys(const ui::PanelDefinition &panel, std::vector<ReferenceRow> *rows)
{
    for (const ui::ControlDefinition &control : panel.controls)
        if (const char letter = markedLetter(control.label))
            rows->push_back(
                {std::string("Alt+") + letter, "presses \"" + shown(control.label) + "\"", panel.title});
    if (panel.closeControl != 0)
        rows->push_back({"Escape", "closes the panel, as its close button does", panel.title});
}

} // namespace

Reference keyboardReference()
{
    Reference reference{"Keyboard",
                        "The keys of the program's panels. A letter marked in a menu or on a button is "
                        "underlined while Alt is held.",
                        {"Key", "Does", "Where"},
                        {}};
    const ui::PanelDefinition &main = ui::mainPanelDefinition();
    addMenuBar(main, &reference.rows);
    for (const int resource : {uir::PANELMAIN, uir::PANEL3WIRE, uir::RAW, uir::PANELHELP, uir::PANELIO})
        if (const ui::PanelDefinition *panel = ui::findPanelDefinition(resource))
            addPanelKeys(*panel, &reference.rows);
    reference.rows.push_back({"Escape", "closes the fine-adjust panel", "the fine-adjust panel"});
    reference.rows.push_back(
        {"Tab, Shift+Tab", "the next or previous control, in reading order", "every panel"});
    reference.rows.push_back(
        {"Up, Right / Down, Left", "a slider one step up / down", "a slider with the focus"});
    reference.rows.push_back(
        {"Page Up / Page Down", "a slider ten steps up / down", "a slider with the focus"});
    return reference;
}

} // namespace desktop
