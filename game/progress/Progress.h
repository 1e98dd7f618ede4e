#pragma once
// Small helpers over the current progress store for the reads every screen repeats.
#include <string_view>

namespace game {

// The coin balance, with the default a fresh install shows.
float balance();
void setBalance(float coins);

// Cars, levels and the one-time markers count as unlocked when their key exists, whatever the
// value; paint and tint swatches only when the value is exactly 1.
bool isUnlockedByExistence(std::string_view key);
bool isUnlockedByValue(std::string_view key);

}  // namespace game
