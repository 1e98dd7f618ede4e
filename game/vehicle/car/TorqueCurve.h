#pragma once
// A smooth curve through keys (time, value): cubic segments between keys, the first value held
// before the first key and the last value held after the last key. The car's gear tables use
// one per gear: torque factor by wheel speed in km/h.
#include <cstddef>
#include <vector>

namespace game {

class TorqueCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inSlope = 0;   // value per unit of time, arriving at the key
        float outSlope = 0;  // value per unit of time, leaving the key
        bool smooth = true;  // slopes follow the neighbours whenever keys change
    };

    TorqueCurve() = default;
    // A curve holding a single key with flat slopes.
    TorqueCurve(float time, float value);

    const std::vector<Key>& keys() const { return keys_; }
    std::size_t length() const { return keys_.size(); }

    // Adds a smooth key, keeping the keys ordered by time; returns its index. A key at the
    // time of an existing one replaces it.
    std::size_t addKey(float time, float value);
    // Replaces key `index` with a key of fixed (flat) slopes at the new time and value;
    // returns the key's index after reordering.
    std::size_t moveKey(std::size_t index, float time, float value);

    // The curve's value at `time`; 0 for a curve without keys.
    float evaluate(float time) const;

private:
    void sortAndSmooth();

    std::vector<Key> keys_;
};

}  // namespace game
