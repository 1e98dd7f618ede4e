#pragma once
// Where values from outside enter the simulation (driver inputs, forces and impulses,
// velocities, poses, the time scale), a NaN or an infinity is refused: once inside it spreads
// into every pose it touches and never leaves. Each source says so once: the first refusal of
// each kind is an error line naming the source, later ones are refused quietly, so a control
// that sends NaN every frame writes one line instead of sixty a second.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class FiniteGuard {
public:
    static bool finite(float v) { return std::isfinite(v); }
    static bool finite(Vector3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }
    static bool finite(Quaternion q) {
        return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w);
    }

    // Whether `value` is finite. When it is not, the first refusal of `kind` (0 … 31) from this
    // guard writes "<source>: <what> <value> refused as not finite"; `source` (a callable
    // giving the name) is only called then, so the check costs nothing when all is well.
    template <class Value, class Source>
    bool accept(const Value& value, unsigned kind, std::string_view what, Source&& source) {
        if (finite(value)) return true;
        const std::uint32_t bit = std::uint32_t{1} << (kind & 31u);
        if (!(reported_ & bit)) {
            reported_ |= bit;
            report(source(), what, describe(value));
        }
        return false;
    }

private:
    static std::string describe(float v);
    static std::string describe(Vector3 v);
    static std::string describe(Quaternion q);
    static void report(const std::string& source, std::string_view what, const std::string& value);

    std::uint32_t reported_ = 0;
};

}  // namespace engine
