/*
 * Wraps the current progress store, fetched anew on each call, so nothing is cached here and a
 * change of current store takes effect at the next call.
 */
#include "game/progress/Progress.h"

#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

float balance() {
    return engine::ProgressStore::current().getFloat(keys::TotalScore, keys::DefaultBalance);
}

void setBalance(float coins) {
    engine::ProgressStore::current().setFloat(keys::TotalScore, coins);
}

bool isUnlockedByExistence(std::string_view key) {
    return engine::ProgressStore::current().hasKey(key);
}

bool isUnlockedByValue(std::string_view key) {
    return engine::ProgressStore::current().getInt(key) == 1;
}

}  // namespace game
