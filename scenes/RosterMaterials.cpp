/*
 * Keeps one pair of shared materials per roster index in a function-local static map, so copies
 * handed out point to the same two objects.
 */
#include "scenes/RosterMaterials.h"

#include <map>
#include <string>

namespace scenes {
namespace {

std::map<int, CarMaterials>& cache() {
    static std::map<int, CarMaterials> materials;
    return materials;
}

}  // namespace

CarMaterials rosterMaterials(int rosterIndex, engine::Color body, engine::Color glass) {
    CarMaterials& m = cache()[rosterIndex];
    // A new map entry holds null pointers; on later calls both colour arguments are ignored.
    if (!m.body) {
        const std::string car = "Car" + std::to_string(rosterIndex);
        m.body = std::make_shared<engine::Material>(car + " Paint", body);
        m.glass = std::make_shared<engine::Material>(car + " Glass", glass);
    }
    return m;
}

void resetRosterMaterials() {
    cache().clear();
}

}  // namespace scenes
