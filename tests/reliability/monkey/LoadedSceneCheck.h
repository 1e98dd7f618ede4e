#pragma once
// Whether exactly one scene of the build is loaded: the runtime names a scene of its list, no
// load failed, and the objects that mark each kind of scene are there for the loaded one only
// (one of each), so nothing of an earlier scene was left behind.
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace monkey {

// What is wrong, or nothing.
std::optional<std::string> checkOneSceneLoaded(engine::Runtime& runtime);

}  // namespace monkey
