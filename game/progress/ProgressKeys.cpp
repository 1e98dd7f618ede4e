/*
 * Appends the plain decimal index to the prefix, so "Car" and 3 give "Car3".
 */
#include "game/progress/ProgressKeys.h"

namespace game::keys {

std::string indexedKey(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

}  // namespace game::keys
