/*
 * Finds the value type that belongs to a stored key. One table holds both exact names and the
 * prefixes of numbered families; keyType tries the exact names, then strips a prefix and lets
 * familyIndex judge the rest. A key that fits neither gets no type.
 */
#include "game/progress/ProgressKeyTable.h"

#include <charconv>

#include "game/progress/ProgressKeys.h"

namespace game::keys {

const std::vector<KeyEntry>& keyTable() {
    // Built on the first call and shared by later ones. A third value marks a family prefix and is
    // the lowest index accepted.
    static const std::vector<KeyEntry> table = {
        {TotalScore, KeyType::Float},
        {BestScore, KeyType::Float},
        {CurrentCar, KeyType::Int},
        {Propertiespanel, KeyType::Int},
        {ColorChange, KeyType::Int},
        {CurrentLevel, KeyType::Int},
        {Audio, KeyType::Int},
        {Music, KeyType::Int},
        {QualitySettings, KeyType::Int},
        {Sensitivity, KeyType::Float},
        {Controls, KeyType::Int},
        {Wheel, KeyType::Int},
        {SteeringDeadZone, KeyType::Float},
        {SteeringCurve, KeyType::Float},
        {TiltCentre, KeyType::Float},
        {MirroredControls, KeyType::Int},
        {Tutorial, KeyType::String},
        {StartCount, KeyType::String},
        {CountingPlay, KeyType::String},
        {CarPrefix, KeyType::Int, 0},
        {ColorPrefix, KeyType::Int, 1},
        {GlassColorPrefix, KeyType::Int, 1},
        {LevelPrefix, KeyType::Int, 0},
    };
    return table;
}

namespace {

// The index after a family prefix, when it is written the way indexedKey writes it.
std::optional<int> familyIndex(std::string_view digits) {
    // Refusing leading zeros leaves one spelling per index: "0" and "7" pass, "07" doesn't.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    int index = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, index);
    // "3a" stops before the end, a number too large for int sets ec, and from_chars accepts a
    // minus sign, hence the last test.
    if (ec != std::errc() || ptr != end || index < 0) return std::nullopt;
    return index;
}

}  // namespace

std::optional<KeyType> keyType(std::string_view key) {
    // Fixed keys first: "ColorChange" starts like the "Color" family.
    for (const KeyEntry& entry : keyTable()) {
        if (entry.firstIndex < 0 && entry.name == key) return entry.type;
    }
    for (const KeyEntry& entry : keyTable()) {
        if (entry.firstIndex < 0 || !key.starts_with(entry.name)) continue;
        const auto index = familyIndex(key.substr(entry.name.size()));
        // An unfit remainder moves the search on to the next family instead of ending it.
        if (index && *index >= entry.firstIndex) return entry.type;
    }
    return std::nullopt;
}

std::string_view typeName(KeyType type) {
    switch (type) {
        case KeyType::Int:
            return "int";
        case KeyType::Float:
            return "float";
        case KeyType::String:
            return "string";
    }
    return "int";
}

}  // namespace game::keys
