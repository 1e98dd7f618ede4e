#pragma once
// Key codes by name, for files that name keys (scenario files): the names of the KeyCode
// constants ("escape", "space", "upArrow", "leftShift" ...), and single lower-case letters and
// digits for their own keys.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<int> keyCodeByName(std::string_view name);
// The names keyCodeByName knows besides letters and digits, comma-separated, for messages.
std::string namedKeys();

}  // namespace engine
