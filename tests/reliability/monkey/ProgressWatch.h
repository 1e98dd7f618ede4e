#pragma once
// What a monkey run checks in the progress store after every event: the balance is a number of
// at least 0, every owned car, unlocked swatch and level lies within what the game has, and the
// set of unlocks only grows (nothing a player earned is ever taken back).
#include <optional>
#include <set>
#include <string>

namespace engine {
class ProgressStore;
}

namespace monkey {

class ProgressWatch {
public:
    // A description of what is wrong, or nothing when the store is sound. Remembers the unlocks
    // seen, so a later call also catches one that went.
    std::optional<std::string> check(const engine::ProgressStore& store);

    const std::set<std::string>& unlocks() const { return unlocks_; }

private:
    std::set<std::string> unlocks_;
};

}  // namespace monkey
