#pragma once
// The body and glass materials of each car: one pair per car file for the whole process. The
// showroom copy of a car and every level copy draw with the same pair, so paint applied in the
// garage shows in the levels that follow, and painting one car never paints another. A fresh
// process starts every car in its own colours again.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace scenes {

struct CarMaterialPair {
    std::shared_ptr<engine::Material> body;
    std::shared_ptr<engine::Material> glass;
};

class CarMaterials {
public:
    // The pair of `carFile`, made in the colours given the first time the file is asked for;
    // later calls return that same pair with whatever colours it has been given since.
    static CarMaterialPair forCar(const std::filesystem::path& carFile,
                                  const std::string& displayName, engine::Color body,
                                  engine::Color glass);
    // Forgets every pair, as a fresh process would (tests).
    static void reset();
};

}  // namespace scenes
