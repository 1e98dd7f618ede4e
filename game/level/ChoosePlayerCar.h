#pragma once
// The level's car chooser. A level scene holds every car of the garage, in garage order; when
// the scene is created the chooser activates the one stored under "CurrentCar" and
// deactivates the rest. WheelChange, which level content triggers once the car has started,
// fits the wheel design stored under "wheel".
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class ChoosePlayerCar : public engine::Behaviour {
public:
    // Designer-set: the level's cars, one per garage index.
    std::vector<engine::Ref<engine::SceneObject>> Cars;
    std::vector<engine::Ref<engine::MeshRenderer>> renderColor;  // not read
    std::vector<engine::Ref<engine::SceneObject>> Tyre_rim;      // not read

    static engine::Ref<ChoosePlayerCar> Instance;
    // The car index as stored, even when it had to be wrapped into the list.
    static int CurrentCar;

    // A watched run drives the car and wheel design it was recorded with, not the stored ones.
    std::optional<int> carOverride;
    std::optional<int> wheelOverride;

    int index = 0;         // not read
    int currentwheel = 0;  // the wheel design fitted last

    void onCreate() override;

    // Where CurrentCar falls in Cars once wrapped into the list; −1 when the list is empty.
    int chosenIndex() const;

    // Fits the design fitted last, then the stored one when it is a design the wheel buttons
    // offer (0 to 4).
    void WheelChange();

private:
    static constexpr int firstWheelChoice = 0;
    static constexpr int lastWheelChoice = 4;

    // Fits catalogue entry `design` to the registry's player car; refuses one the catalogue
    // does not hold, with a warning, and leaves the fitted wheels.
    void fitWheel(int design);
};

}  // namespace game
