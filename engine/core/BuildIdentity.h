#pragma once
// Which build this is: a hash of the source revision, the compiler and the flags, fixed when
// the build is configured (cmake/BuildIdentity.cmake). A recorded run replays exactly only on
// the build that recorded it.
#include <string>

namespace engine {

struct BuildIdentity {
    std::string hash;         // 16 hex digits
    std::string description;  // what the hash is of, for messages
};

const BuildIdentity& buildIdentity();

}  // namespace engine
