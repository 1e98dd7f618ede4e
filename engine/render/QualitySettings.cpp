/*
 * Holds the table of quality levels and the index of the one in force, as a service of the current
 * runtime reached through static calls. Setters check the index before touching anything, so the
 * stored index stays inside the table and the current level can be read without a check. Accepted
 * changes raise a version number. A change of anti-aliasing may also raise a pending flag, which
 * stays up until the renderer reports it applied.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// The values follow the field order of QualityLevel, so a field added in the middle there shifts
// these. Low draws 0.75 of each side, about 56% of the pixels, and its map size of 0 selects the
// blob shadow. The start is index 2, High.
QualitySettings::QualitySettings(Runtime& /*runtime*/)
    : levels_{{"Low", 0.75f, 0, true, false, false, false, 0},
              {"Medium", 1.0f, 0, true, true, true, false, 1024},
              {"High", 1.0f, 0, true, true, true, true, 2048}},
      level_(2) {}

QualitySettings& QualitySettings::state() {
    return Runtime::current().service<QualitySettings>();
}

const std::vector<QualityLevel>& QualitySettings::levels() {
    return state().levels_;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> found;
    for (const QualityLevel& l : levels()) found.push_back(l.name);
    return found;
}

int QualitySettings::levelCount() {
    return static_cast<int>(levels().size());
}

int QualitySettings::level() {
    return state().level_;
}

const QualityLevel& QualitySettings::currentLevel() {
    QualitySettings& s = state();
    return s.levels_[static_cast<std::size_t>(s.level_)];
}

bool QualitySettings::setLevel(int index, bool applyExpensiveChanges) {
    QualitySettings& s = state();
    if (index < 0 || index >= levelCount()) {
        Log::error("quality level " + std::to_string(index) + " does not exist (levels 0.." +
                   std::to_string(levelCount() - 1) + "); keeping " + currentLevel().name);
        return false;
    }
    // Compared before `level_` moves; afterwards both sides would be the same level and no change
    // would be seen.
    const bool antiAliasingChanges =
        s.levels_[static_cast<std::size_t>(index)].antiAliasing != currentLevel().antiAliasing;
    s.level_ = index;
    if (antiAliasingChanges && !applyExpensiveChanges) s.expensivePending_ = true;
    ++s.version_;
    return true;
}

bool QualitySettings::setLevels(std::vector<QualityLevel> levels, int current) {
    // This also refuses an empty list, since even index 0 is not below a size of 0.
    if (current < 0 || current >= static_cast<int>(levels.size())) {
        Log::error("quality levels: current level " + std::to_string(current) + " is outside the " +
                   std::to_string(levels.size()) + " levels given; keeping the old levels");
        return false;
    }
    QualitySettings& s = state();
    // Replacing the vector ends the life of the old entries, so references from levels() or
    // currentLevel() must not be held across this call.
    s.levels_ = std::move(levels);
    s.level_ = current;
    ++s.version_;
    return true;
}

bool QualitySettings::expensiveChangesPending() {
    return state().expensivePending_;
}

std::uint64_t QualitySettings::version() {
    return state().version_;
}

void QualitySettings::expensiveChangesApplied() {
    state().expensivePending_ = false;
}

}  // namespace engine
