#include "scenes/CarMaterials.h"

#include <map>
#include <system_error>

namespace scenes {
namespace {

std::map<std::string, CarMaterialPair>& pairs() {
    static std::map<std::string, CarMaterialPair> byFile;
    return byFile;
}

// One key however the file was named ("cars/../cars/car01.json", a relative path).
std::string keyOf(const std::filesystem::path& carFile) {
    std::error_code ignored;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(carFile, ignored);
    return (canonical.empty() ? carFile.lexically_normal() : canonical).string();
}

}  // namespace

CarMaterialPair CarMaterials::forCar(const std::filesystem::path& carFile,
                                     const std::string& displayName, engine::Color body,
                                     engine::Color glass) {
    auto [at, made] = pairs().try_emplace(keyOf(carFile));
    if (made) {
        at->second.body = std::make_shared<engine::Material>(displayName + " Paint", body);
        at->second.glass = std::make_shared<engine::Material>(displayName + " Glass", glass);
        // Lacquered paint catches the sun in a soft spot; glass in a hard one.
        at->second.body->specular = 0.45f;
        at->second.body->shininess = 40;
        at->second.glass->specular = 0.8f;
        at->second.glass->shininess = 90;
    }
    return at->second;
}

void CarMaterials::reset() {
    pairs().clear();
}

}  // namespace scenes
