/*
 * Formats refused values and writes the error line that accept() allows once per kind and guard.
 */
#include "engine/core/FiniteGuard.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

std::string FiniteGuard::describe(float v) {
    // %g keeps six significant digits, so the longest result, such as -1.17549e-38, fits easily;
    // nan and inf print as words.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string FiniteGuard::describe(Vector3 v) {
    return "(" + describe(v.x) + ", " + describe(v.y) + ", " + describe(v.z) + ")";
}

std::string FiniteGuard::describe(Quaternion q) {
    return "(" + describe(q.x) + ", " + describe(q.y) + ", " + describe(q.z) + ", " +
           describe(q.w) + ")";
}

void FiniteGuard::report(const std::string& source, std::string_view what,
                         const std::string& value) {
    Log::error(source + ": " + std::string(what) + " " + value +
               " refused as not finite; later ones from here are refused without a line");
}

}  // namespace engine
