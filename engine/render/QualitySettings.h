#pragma once
// The graphics quality levels and the one in force, for the current runtime. The game picks a
// level by index (the menu stores it); the renderer reads the current level and the version.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/render/QualityLevel.h"

namespace engine {

class QualitySettings : public RuntimeService {
public:
    explicit QualitySettings(Runtime& runtime);

    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int levelCount();
    static int level();
    static const QualityLevel& currentLevel();
    // An index outside the levels is logged as an error and changes nothing. Without
    // `applyExpensiveChanges` a change of anti-aliasing waits for the renderer's next reset.
    static bool setLevel(int index, bool applyExpensiveChanges = true);
    // Content replaces the levels; `current` must index one of them.
    static bool setLevels(std::vector<QualityLevel> levels, int current);
    static bool expensiveChangesPending();
    // Grows with every change, so the renderer can re-apply.
    static std::uint64_t version();
    // The renderer: the pending expensive changes are now applied.
    static void expensiveChangesApplied();

private:
    static QualitySettings& state();

    std::vector<QualityLevel> levels_;
    int level_ = 0;
    bool expensivePending_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace engine
