#pragma once
// Level selection: one level panel shown at a time; browse, buy a locked level with coins, or
// start an unlocked one, which loads its scene (level position p is build index p + 1).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "game/progress/StoredIndex.h"

namespace game {

class LevelsSelection : public engine::Behaviour {
public:
    static engine::Ref<LevelsSelection> instance;  // set at start
    // The level number (position + 1) of the level started last; it outlives the menu scene.
    static inline int& SelectedLevel = selectedLevel;

    engine::Ref<engine::SceneObject> NextButton, PrevButton;    // never switched by the code
    std::vector<engine::Ref<engine::SceneObject>> LevelsPanel;  // one per level position
    engine::Ref<engine::SceneObject> purchaseButton;            // shown for a locked level
    engine::Ref<engine::TextLabel> amount;                      // price of a locked level
    std::vector<float> purchaseAmount;                          // coins, per level
    engine::Ref<engine::SceneObject> selectButton;              // shown for an unlocked level
    // Optional: shown for an unlocked level whose best run this build can replay.
    engine::Ref<engine::SceneObject> watchButton;

    void onStart() override;

    // Bound to the level-selection controls.
    void NextLevel();
    void PreviousLevel();
    void lvlSelection();  // start the shown level
    void watchBestRun();  // open the shown level playing back its best run
    void UnlockLevel();   // buy the shown level
    void OffAllpanels();  // show the level started last
    void BackKey();       // leave, showing the level started last again

    int shownLevel() const { return CurrentLevel; }

private:
    void UnlockLvls();  // the buttons of the shown level
    void browse(int step);
    void showPrice();
    engine::SceneObject& panel(int position);

    int CurrentLevel = 0;  // position of the shown level
    int currentIndex = 0;  // scene offset of the shown level; always equal to CurrentLevel
    StoredIndex storedLevel{keys::CurrentLevel, "LevelsSelection"};
};

}  // namespace game
