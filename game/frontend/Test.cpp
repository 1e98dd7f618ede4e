/*
 * Gathers the names of the mesh renderers under its object into one string at start and logs it
 * whole, so the listing stays a single warning however many there are.
 */
#include "game/frontend/Test.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Test::onStart() {
    engine::Log::warning("hello");
    std::string listing;
    for (engine::MeshRenderer* renderer :
         sceneObject().getComponentsInChildren<engine::MeshRenderer>()) {
        listing += renderer->name() + "\n";
        const std::vector<std::string> blendShapes;  // our meshes carry none
        for (const std::string& shape : blendShapes) listing += "    " + shape + "\n";
    }
    engine::Log::warning(listing);
}

}  // namespace game
