#pragma once
// The level number (position + 1) of the level started last from level selection. It lives
// for the whole process, so the level scene reads it after the menu scene is gone, and level
// code needs no link to the menu (LevelsSelection::SelectedLevel names the same value).

namespace game {

inline int selectedLevel = 0;
// Set by "watch best run" in level selection: the level opened next plays its best run back
// instead of being driven. The level clears it when it reads it, so racing again plays.
inline bool watchBestRun = false;

}  // namespace game
