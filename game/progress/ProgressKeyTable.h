#pragma once
// The type of every key the game keeps in the progress store, for code that reads or writes the
// store by a key it was given (scripted runs): a fixed key, or a family prefix followed by a
// decimal index without sign or leading zeros ("Car3", never "Car03").
#include <optional>
#include <string_view>
#include <vector>

namespace game::keys {

enum class KeyType { Int, Float, String };

struct KeyEntry {
    std::string_view name;  // the key, or a family's prefix
    KeyType type;
    int firstIndex = -1;  // a family's lowest index; -1 for a fixed key
};

// Every key and family of ProgressKeys.h.
const std::vector<KeyEntry>& keyTable();
// The type of `key`, or nothing when the game keeps no such key.
std::optional<KeyType> keyType(std::string_view key);
// "int", "float" or "string".
std::string_view typeName(KeyType type);

}  // namespace game::keys
