/*
 * Turns key names into integer codes and lists the names it knows for messages. Single characters
 * are settled by their own character code, longer names by a linear search of one constant table,
 * which also supplies the message text, so a new table row reaches both.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <utility>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 15> names = {{
    {"backspace", KeyCode::backspace},
    {"tab", KeyCode::tab},
    {"enter", KeyCode::enter},
    {"escape", KeyCode::escape},
    {"space", KeyCode::space},
    {"upArrow", KeyCode::upArrow},
    {"downArrow", KeyCode::downArrow},
    {"rightArrow", KeyCode::rightArrow},
    {"leftArrow", KeyCode::leftArrow},
    {"rightShift", KeyCode::rightShift},
    {"leftShift", KeyCode::leftShift},
    {"rightControl", KeyCode::rightControl},
    {"leftControl", KeyCode::leftControl},
    {"rightAlt", KeyCode::rightAlt},
    {"leftAlt", KeyCode::leftAlt},
}};

}  // namespace

std::optional<int> keyCodeByName(std::string_view name) {
    // A one-character name is decided here: "a" gives 97, while "A" or "+" gives nothing without
    // searching the table.
    if (name.size() == 1) {
        const char c = name.front();
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
        return std::nullopt;
    }
    for (const auto& [keyName, code] : names) {
        // The comparison is exact, so "Escape" does not match "escape".
        if (keyName == name) return code;
    }
    return std::nullopt;
}

std::string namedKeys() {
    std::string list;
    for (const auto& entry : names) {
        if (!list.empty()) list += ", ";
        list += entry.first;
    }
    return list;
}

}  // namespace engine
