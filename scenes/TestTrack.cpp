/*
 * Turns a track's content file into a ground slab, an optional painted road and a set of barrier
 * walls, and returns the track with its spawn pose. read() checks the file into a Description and
 * resolves material names to shared objects on the way; assembleTestTrack() then creates the scene
 * objects from it, so a refused file throws before any of them exists. Ground and barriers get
 * their collider from buildBox() and their mesh in a separate step. The road is a mesh only, so
 * physics meets the ground beneath it.
 */
#include "scenes/TestTrack.h"

#include <map>
#include <memory>

#include "engine/content/ContentDocument.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "scenes/ProceduralMeshes.h"

namespace scenes {
namespace {

using engine::ContentNode;
using engine::NumberRange;
using engine::PhysicsMaterialRef;
using engine::Quaternion;
using engine::Vector3;

// position is the centre of the box, not a corner, and size holds full edge lengths in metres.
struct Box {
    Vector3 position;
    Vector3 size;
    Quaternion rotation;
};

// The file's content after checks and defaults. A null material means that none was named, and
// empty roadPoints mean that no road is built.
struct Description {
    std::string name;
    Box ground;
    float pitchDegrees = 0;
    PhysicsMaterialRef groundMaterial;
    std::string groundTag;
    int groundLayer = 0;
    std::vector<Box> barriers;
    PhysicsMaterialRef barrierMaterial;
    std::vector<Vector3> roadPoints;  // centreline on the ground (y ignored); visual only
    float roadWidth = 0;              // m
    bool roadClosed = true;
    std::string barrierTag;
    Vector3 spawnPosition;
    Quaternion spawnRotation;
};

const NumberRange positiveSize = NumberRange::aboveUpTo(0, 10000);  // m
const NumberRange worldPosition = NumberRange::within(10000);       // m
const NumberRange angle = NumberRange::between(-360, 360);
const NumberRange layer = NumberRange::between(0, 31);

Vector3 positiveVector(const ContentNode& node, std::string_view key) {
    return node.vector3(key, positiveSize);
}

// Gives an empty map when the file lists no materials, so a track that names none needs no list.
// Ground and barriers share one PhysicsMaterial when both name the same entry.
std::map<std::string, PhysicsMaterialRef, std::less<>> readMaterials(const ContentNode& root) {
    std::map<std::string, PhysicsMaterialRef, std::less<>> materials;
    const auto list = root.optionalMember("materials");
    if (!list) return materials;
    for (const std::string& name : list->memberNames()) {
        const ContentNode m = list->member(name);
        // Unknown keys are refused, so a misspelt "friction" is an error and does not quietly
        // leave the default of 0.6.
        m.allowOnly({"friction", "bounciness"});
        auto material = std::make_shared<engine::PhysicsMaterial>();
        material->name = name;
        material->friction =
            static_cast<float>(m.number("friction", 0.6, NumberRange::between(0, 10)));
        material->bounciness =
            static_cast<float>(m.number("bounciness", 0.0, NumberRange::between(0, 1)));
        materials.emplace(name, std::move(material));
    }
    return materials;
}

// An absent key gives null, which buildBox() takes as leaving the collider's material untouched; a
// name that is not listed is refused.
PhysicsMaterialRef findMaterial(
    const ContentNode& node, std::string_view key,
    const std::map<std::string, PhysicsMaterialRef, std::less<>>& materials) {
    if (!node.has(key)) return nullptr;
    const std::string name = node.string(key);
    auto it = materials.find(name);
    // Relies on fail() not returning, as the iterator is dereferenced right after.
    if (it == materials.end()) node.member(key).fail("the name of a material listed in /materials");
    return it->second;
}

Description read(const std::filesystem::path& file) {
    const ContentNode root = engine::ContentDocument::load(file).root();
    root.allowOnly({"name", "materials", "ground", "road", "barrierMaterial", "barrierTag",
                    "barriers", "spawn"});
    Description d;
    // Without a name the file name minus its extension is used: oval.json gives "oval".
    d.name = root.string("name", file.stem().string());
    // Read ahead of the ground and the barriers, because both look their material names up in this
    // map.
    const auto materials = readMaterials(root);

    const ContentNode ground = root.member("ground");
    ground.allowOnly({"size", "pitchDegrees", "material", "tag", "layer"});
    d.ground.size = positiveVector(ground, "size");
    d.pitchDegrees =
        static_cast<float>(ground.number("pitchDegrees", 0.0, NumberRange::between(-45, 45)));
    // Set before the position, which is turned by it. With a height of 2 m the centre lies 1 m
    // below the origin and is then turned about the origin, so the top face passes through it at
    // any pitch.
    d.ground.rotation = Quaternion::euler(d.pitchDegrees, 0, 0);
    // Top face through the origin.
    d.ground.position = d.ground.rotation * Vector3(0, -0.5f * d.ground.size.y, 0);
    d.groundMaterial = findMaterial(ground, "material", materials);
    d.groundTag = ground.string("tag", "Untagged");
    d.groundLayer = ground.integer("layer", 0, layer);

    if (const auto road = root.optionalMember("road")) {
        road->allowOnly({"points", "width", "closed"});
        for (const ContentNode& point : road->array("points", 2))
            d.roadPoints.push_back(point.asVector3(worldPosition));
        // Once a road is given its width is required, while closed may be left out.
        d.roadWidth = static_cast<float>(road->number("width", NumberRange::aboveUpTo(0, 1000)));
        d.roadClosed = road->boolean("closed", true);
    }
    d.barrierMaterial = findMaterial(root, "barrierMaterial", materials);
    d.barrierTag = root.string("barrierTag", "Untagged");
    if (root.has("barriers")) {
        for (const ContentNode& b : root.array("barriers")) {
            b.allowOnly({"position", "size", "yawDegrees"});
            // Barriers turn about the vertical only, and the ground's pitch does not carry them
            // along. On ground pitched by 10 degrees the surface 20 m away along z lies about 3.5
            // m higher or lower, and the y in the file has to allow for that.
            d.barriers.push_back(
                {b.vector3("position", worldPosition), positiveVector(b, "size"),
                 Quaternion::euler(0, static_cast<float>(b.number("yawDegrees", 0.0, angle)), 0)});
        }
    }
    if (const auto spawn = root.optionalMember("spawn")) {
        spawn->allowOnly({"position", "yawDegrees"});
        // A spawn without a position is at the origin. Like the barriers, it is taken as given and
        // not tilted with the ground.
        d.spawnPosition = spawn->vector3("position", Vector3::zero(), worldPosition);
        d.spawnRotation =
            Quaternion::euler(0, static_cast<float>(spawn->number("yawDegrees", 0.0, angle)), 0);
    }
    return d;
}

const engine::Color asphaltColor{0.32f, 0.33f, 0.35f, 1};
const engine::Color barrierColor{0.86f, 0.18f, 0.14f, 1};
constexpr float groundTile = 20;  // m, side of one shade square of the ground

// Creates the physical half of a box: pose, tag, layer and collider, but no mesh. The size goes to
// the collider and the transform's scale is left alone, so the caller must build the mesh at the
// same full size or what is seen and what is hit would differ.
engine::SceneObject& buildBox(const std::string& name, const Box& box,
                              const PhysicsMaterialRef& material, const std::string& tag,
                              int objectLayer) {
    engine::SceneObject& object = engine::SceneObject::create(name);
    object.setTag(tag);
    object.setLayer(objectLayer);
    object.transform().setPositionAndRotation(box.position, box.rotation);
    auto& collider = object.addComponent<engine::BoxCollider>();
    collider.setSize(box.size);
    if (material) collider.setMaterial(material);
    return object;
}

}  // namespace

TestTrack assembleTestTrack(const std::filesystem::path& file) {
    const Description d = read(file);
    TestTrack track;
    track.name = d.name;
    track.groundPitchDegrees = d.pitchDegrees;
    track.spawnPosition = d.spawnPosition;
    track.spawnRotation = d.spawnRotation;
    auto groundLook = std::make_shared<engine::Material>("Asphalt", asphaltColor);
    groundLook->groundDetail = true;
    // One material object serves all the walls.
    auto barrierLook = std::make_shared<engine::Material>("Barrier", barrierColor);
    engine::Runtime::current().assemble([&] {
        track.ground = &buildBox("Ground", d.ground, d.groundMaterial, d.groundTag, d.groundLayer);
        ProceduralMeshes::attach(*track.ground,
                                 ProceduralMeshes::tiledGround(d.ground.size, groundTile, "Ground"),
                                 groundLook);
        if (!d.roadPoints.empty()) {
            // Painted on the ground: it tilts with it and floats 2 cm above it, without a collider.
            engine::SceneObject& road = engine::SceneObject::create("Road");
            // The offset is turned with the ground, so the gap is measured along the slope's
            // normal and not straight up. Without it the two surfaces would share a plane and
            // flicker. The road points are laid out in this tilted frame, so their x and z run
            // along the slope.
            road.transform().setPositionAndRotation(d.ground.rotation * Vector3(0, 0.02f, 0),
                                                    d.ground.rotation);
            auto surface =
                std::make_shared<engine::Material>("Road Surface", engine::Color::white());
            surface->groundDetail = true;
            ProceduralMeshes::attach(
                road, ProceduralMeshes::roadStrip(d.roadPoints, d.roadWidth, d.roadClosed, "Road"),
                surface);
        }
        // Created even when the file lists no barriers; it is then an object without children.
        engine::SceneObject& barriers = engine::SceneObject::create("Barriers");
        for (std::size_t i = 0; i < d.barriers.size(); ++i) {
            // Walls are numbered from 0 in file order, the same index they get in track.barriers.
            // They stay on layer 0, as the file has a layer setting for the ground alone.
            engine::SceneObject& wall = buildBox("Barrier " + std::to_string(i), d.barriers[i],
                                                 d.barrierMaterial, d.barrierTag, 0);
            ProceduralMeshes::attach(
                wall, ProceduralMeshes::box(d.barriers[i].size, Vector3::zero(), wall.name()),
                barrierLook);
            wall.transform().setParent(&barriers.transform());
            track.barriers.push_back(&wall);
        }
    });
    return track;
}

}  // namespace scenes
