// Reading the ground-material table from JSON. Materials, emitters and sounds are named; a
// name is bound to its object here (materials, clips) or by whoever provides the template.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"

namespace game {

namespace {

using engine::ContentNode;
using engine::NumberRange;

// A string naming something, or null for none.
std::optional<std::string> optionalName(const ContentNode& node, std::string_view key) {
    const auto member = node.optionalMember(key);
    if (!member || member->json().is_null()) return std::nullopt;
    if (!member->json().is_string() || member->asString().empty()) member->fail("a name or null");
    return member->asString();
}

engine::PhysicsMaterialRef namedMaterial(const std::string& name) {
    auto material = std::make_shared<engine::PhysicsMaterial>();
    material->name = name;
    return material;
}

// Skid sounds are synthesised from the wheel's state; the clip only names the voice.
constexpr double skidClipLength = 1.0;  // s, looped

float stiffness(const ContentNode& entry, std::string_view key) {
    return static_cast<float>(entry.number(key, NumberRange::between(0, 10)));
}

Vexa_GroundMaterials::GroundMaterialFrictions readEntry(const ContentNode& entry) {
    entry.allowOnly({"groundMaterial", "forwardStiffness", "sidewaysStiffness", "slip", "damp",
                     "groundParticles", "groundSound"});
    Vexa_GroundMaterials::GroundMaterialFrictions f;
    const std::string material = entry.string("groundMaterial");
    if (material.empty()) entry.member("groundMaterial").fail("the name of a physics material");
    f.groundMaterial = namedMaterial(material);
    f.forwardStiffness = stiffness(entry, "forwardStiffness");
    f.sidewaysStiffness = stiffness(entry, "sidewaysStiffness");
    f.slip = static_cast<float>(entry.number("slip", NumberRange::between(0, 100)));
    // A rate of 0 or less lets a free wheel spin up for ever.
    f.damp =
        static_cast<float>(entry.number("damp", NumberRange::aboveUpTo(0, 1000)));  // N·m·s/rad
    if (auto particles = optionalName(entry, "groundParticles"))
        f.groundParticles = engine::Template{*particles, {}};
    if (auto sound = optionalName(entry, "groundSound"))
        f.groundSound = engine::AudioClip::synthesised(*sound, "skid", skidClipLength);
    return f;
}

}  // namespace

std::unique_ptr<Vexa_GroundMaterials> Vexa_GroundMaterials::load(
    const std::filesystem::path& file) {
    const ContentNode root = engine::ContentDocument::load(file).root();
    if (!root.json().is_object()) root.fail("an object");
    root.allowOnly({"frictions", "useTerrainSplatMapForGroundFrictions", "terrainPhysicMaterial"});
    auto table = std::make_unique<Vexa_GroundMaterials>();
    // Entry 0 is the default ground, so the table cannot be empty.
    for (const ContentNode& entry : root.array("frictions", 1))
        table->frictions.push_back(readEntry(entry));
    table->useTerrainSplatMapForGroundFrictions =
        root.boolean("useTerrainSplatMapForGroundFrictions", false);
    if (auto terrain = optionalName(root, "terrainPhysicMaterial"))
        table->terrainPhysicMaterial = namedMaterial(*terrain);
    return table;
}

}  // namespace game
