#pragma once
// Each car of the roster has its own body and glass materials for the whole process: its
// showroom copy and every level copy draw with the same two, so a colour applied in the garage
// shows on that car in the levels and on no other car. Keyed by roster index, so cars built
// from one car file still paint apart.
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace scenes {

struct CarMaterials {
    std::shared_ptr<engine::Material> body;
    std::shared_ptr<engine::Material> glass;
};

// Car `rosterIndex`'s materials, made in its own colours the first time a copy asks; later
// calls get the same two, whatever colour they have been painted since.
CarMaterials rosterMaterials(int rosterIndex, engine::Color body, engine::Color glass);

// Forgets every material (tests: a fresh process).
void resetRosterMaterials();

}  // namespace scenes
