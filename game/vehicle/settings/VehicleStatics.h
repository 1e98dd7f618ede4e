#pragma once
// The vehicle code's shared instances: the car created last (Vexa_CarControllerV3::instance) and
// the scene's registry (Vexa_SceneManager::instance). A world simulated beside the running one
// (a ghost car's) keeps a set of its own and swaps it in while it runs, so neither world's cars
// take the other's place.
#include "engine/core/Ref.h"

namespace game {

class Vexa_CarControllerV3;
class Vexa_SceneManager;

struct VehicleStatics {
    engine::Ref<Vexa_CarControllerV3> car;
    engine::Ref<Vexa_SceneManager> registry;

    // Exchanges `statics` with the process-wide ones until the scope ends.
    class Swap {
    public:
        explicit Swap(VehicleStatics& statics);
        ~Swap();
        Swap(const Swap&) = delete;
        Swap& operator=(const Swap&) = delete;

    private:
        VehicleStatics& statics_;
    };
};

}  // namespace game
