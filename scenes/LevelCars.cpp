/*
 * Builds a row of roster cars at the track's spawn point, together with the registry and the
 * chooser that works on them, inside one assembly. The track comes first because its spawn pose
 * places the cars, and the chooser comes last because it takes its list from the finished row.
 */
#include "scenes/LevelCars.h"

#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/level/ChoosePlayerCar.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace scenes {

namespace {

constexpr float parkingGap = 4;     // m between neighbouring cars
constexpr float dropHeight = 0.5f;  // m above the ground, so the wheels settle onto it

}  // namespace

LevelCars assembleLevelCars(int carCount, std::string_view trackFile) {
    const auto trackPath = engine::contentPath(trackFile);
    LevelCars level;
    engine::Runtime::current().assemble([&] {
        level.track = assembleTestTrack(trackPath);
        level.registry = &engine::SceneObject::create("_VexaSceneManager")
                              .addComponent<game::Vexa_SceneManager>();
        // The spawn's own right direction, so the row stays square to the heading the cars face.
        const engine::Vector3 across = level.track.spawnRotation * engine::Vector3::right();
        for (int i = 0; i < carCount; ++i) {
            // Centres the row on the spawn point: three cars get offsets -1, 0 and 1, so they
            // stand at -4, 0 and 4 m; two cars stand at -2 and 2 m.
            const float offset = static_cast<float>(i) - 0.5f * static_cast<float>(carCount - 1);
            const engine::Vector3 place = level.track.spawnPosition +
                                          across * (offset * parkingGap) +
                                          engine::Vector3{0, dropHeight, 0};
            AssembledCar car =
                assembleRosterCar(i, place, level.track.spawnRotation, "Car" + std::to_string(i));
            car.root->setActive(i == 0);
            level.cars.push_back(car);
        }
        auto& chooser =
            engine::SceneObject::create("ChoosePlayerCar").addComponent<game::ChoosePlayerCar>();
        // Same order as `level.cars`, so an index means the same car in both lists.
        for (const AssembledCar& car : level.cars) chooser.Cars.emplace_back(car.root);
        level.chooser = &chooser;
    });
    return level;
}

}  // namespace scenes
