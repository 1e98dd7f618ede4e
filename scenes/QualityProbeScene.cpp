/*
 * Loads both content files before assembling, then activates the first car, because buildCar
 * leaves each one inactive; the garage must list at least one car for front() to be valid.
 */
#include "scenes/QualityProbeScene.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "scenes/GarageContent.h"
#include "scenes/Panel.h"
#include "scenes/Showroom.h"

namespace scenes {

void assembleQualityProbe() {
    const GarageContent garage = GarageContent::load();
    const PanelFile title = PanelFile::load("ui/quality_probe.json");
    engine::Runtime::current().assemble([&] {
        const Showroom showroom = assembleShowroom(garage);
        showroom.cars.front().root->setActive(true);
        assemblePanel(title);
    });
}

}  // namespace scenes
