#pragma once
// JSON pointers (RFC 6901) as content errors write them: "/barriers/3/size".
#include <string>
#include <string_view>

namespace engine {

// One reference token: "~" and "/" in a key are escaped as "~0" and "~1".
inline std::string pointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
