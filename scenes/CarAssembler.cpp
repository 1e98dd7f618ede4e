/*
 * Turns a car's JSON file into a drivable scene object in two stages. readCar first parses and
 * range-checks the file into a plain CarDescription, without touching the scene; assembleCar then
 * builds the physics body, controller, wheels and visuals from that description inside one runtime
 * assembly. Controller values travel as pairs of member pointer and value, read through one shared
 * table and written to the controller as the last step. Positions are in the car's own axes, with
 * the origin level with the wheel centres at full compression, so the ground lies at a negative
 * height that addVisuals derives from the suspension.
 */
#include "scenes/CarAssembler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <variant>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/car/CarLamps.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/CarMaterials.h"
#include "scenes/HoodView.h"
#include "scenes/ProceduralMeshes.h"

namespace scenes {
namespace {

using engine::ContentNode;
using engine::NumberRange;
using engine::SceneObject;
using engine::Vector3;
using game::Vexa_CarControllerV3;
using Car = Vexa_CarControllerV3;

// Designer values of the controller that a car file may author, by field name, each with the
// range a car can drive with (the units are in the car file's comment in CarAssembler.h).
using FieldPointer = std::variant<float Car::*, bool Car::*, int Car::*>;
// One row of the table that links a key in the file to a controller member. The alternative held
// by pointer decides how the value is read, so a member of a fourth type needs a new alternative
// in FieldPointer and a new branch in readController. For a bool the range is ignored.
struct Field {
    const char* name;
    FieldPointer pointer;
    NumberRange range = {};  // numbers only
};

// The between ranges accept both ends, while aboveUpTo refuses the lower one: a steerAngle of 0 is
// accepted, but a maxspeed of 0 refuses the file.
constexpr NumberRange torque = NumberRange::between(0, 100000);      // N·m
constexpr NumberRange engineSpeed = NumberRange::between(0, 30000);  // rpm
constexpr NumberRange steering = NumberRange::between(0, 90);        // degrees
constexpr NumberRange carSpeed = NumberRange::aboveUpTo(0, 1000);    // km/h
constexpr NumberRange antiRoll = NumberRange::between(0, 1000000);   // N per unit of travel
constexpr NumberRange fraction = NumberRange::between(0, 1);
constexpr NumberRange helperGain = NumberRange::between(0, 10);

// Built on the first call and then kept, so pointers to its rows stay valid. Both readController
// and carControllerFields work from this table; adding a row is enough to make another float, bool
// or int member settable from a car file.
const std::vector<Field>& controllerFields() {
    static const std::vector<Field> fields{
        {"engineTorque", &Car::engineTorque, torque},
        {"brakeTorque", &Car::brakeTorque, torque},
        {"biasedWheelTorque", &Car::biasedWheelTorque, NumberRange::between(0, 100)},
        {"minEngineRPM", &Car::minEngineRPM, engineSpeed},
        {"maxEngineRPM", &Car::maxEngineRPM, NumberRange::aboveUpTo(0, 30000)},
        {"engineInertia", &Car::engineInertia, NumberRange::aboveUpTo(0, 100)},
        {"useRevLimiter", &Car::useRevLimiter},
        {"useClutchMarginAtFirstGear", &Car::useClutchMarginAtFirstGear},
        {"steerAngle", &Car::steerAngle, steering},
        {"highspeedsteerAngle", &Car::highspeedsteerAngle, steering},
        {"highspeedsteerAngleAtspeed", &Car::highspeedsteerAngleAtspeed, carSpeed},
        {"antiRollFrontHorizontal", &Car::antiRollFrontHorizontal, antiRoll},
        {"antiRollRearHorizontal", &Car::antiRollRearHorizontal, antiRoll},
        {"antiRollVertical", &Car::antiRollVertical, antiRoll},
        {"maxspeed", &Car::maxspeed, carSpeed},
        {"totalGears", &Car::totalGears, NumberRange::between(2, 12)},
        {"gearShiftingDelay", &Car::gearShiftingDelay, NumberRange::between(0, 5)},
        {"gearShiftingThreshold", &Car::gearShiftingThreshold, NumberRange::aboveUpTo(0, 1)},
        {"clutchInertia", &Car::clutchInertia, fraction},
        {"semiAutomaticGear", &Car::semiAutomaticGear},
        {"useNOS", &Car::useNOS},
        {"useTurbo", &Car::useTurbo},
        {"useFuelConsumption", &Car::useFuelConsumption},
        {"useEngineHeat", &Car::useEngineHeat},
        {"ABS", &Car::ABS},
        {"TCS", &Car::TCS},
        {"ESP", &Car::ESP},
        {"steeringHelper", &Car::steeringHelper},
        {"tractionHelper", &Car::tractionHelper},
        {"ABSThreshold", &Car::ABSThreshold, helperGain},
        {"TCSStrength", &Car::TCSStrength, helperGain},
        {"ESPThreshold", &Car::ESPThreshold, helperGain},
        {"ESPStrength", &Car::ESPStrength, helperGain},
        {"steerHelperLinearVelStrength", &Car::steerHelperLinearVelStrength, fraction},
        {"steerHelperAngularVelStrength", &Car::steerHelperAngularVelStrength, fraction},
        {"tractionHelperStrength", &Car::tractionHelperStrength, helperGain},
        {"applyCounterSteering", &Car::applyCounterSteering},
        {"counterSteeringFactor", &Car::counterSteeringFactor, helperGain},
    };
    return fields;
}

// Holds just the controller keys that the file names, so a member left out keeps the value the
// controller was constructed with. The drive layout is kept apart, with its own flag, because its
// enum type is not one of the FieldPointer alternatives.
struct Values {
    std::vector<std::pair<FieldPointer, std::variant<float, bool, int>>> fields;
    bool hasLayout = false;
    Car::WheelType layout = Car::WheelType::RWD;
};

// Walks the keys of the file and not the table, so that a misspelt or unsupported key is refused
// instead of being silently ignored.
Values readController(const ContentNode& node) {
    Values values;
    for (const std::string& key : node.memberNames()) {
        if (key == "_wheelTypeChoise") {
            values.hasLayout = true;
            // The cast relies on the four strings standing in the same order as the WheelType
            // enumerators. Reordering either side would give cars the wrong drive layout without
            // an error.
            values.layout =
                static_cast<Car::WheelType>(node.choice(key, {"FWD", "RWD", "AWD", "BIASED"}));
            continue;
        }
        const Field* field = nullptr;
        for (const Field& f : controllerFields()) {
            if (key == f.name) field = &f;
        }
        if (!field) node.member(key).fail("a car controller field (see carControllerFields())");
        // The member's own type T selects the reader, so the stored value has the same alternative
        // as its pointer, which applyController depends on. For example, engineTorque is a float
        // member, so 1500 goes through number() and is stored as 1500.0f, while totalGears goes
        // through integer() and has to be whole.
        std::visit(
            [&](auto pointer) {
                using T = std::remove_reference_t<decltype(std::declval<Car>().*pointer)>;
                if constexpr (std::is_same_v<T, bool>) {
                    values.fields.emplace_back(pointer, node.boolean(key));
                } else if constexpr (std::is_same_v<T, int>) {
                    values.fields.emplace_back(pointer, node.integer(key, field->range));
                } else {
                    values.fields.emplace_back(pointer,
                                               static_cast<float>(node.number(key, field->range)));
                }
            },
            field->pointer);
    }
    return values;
}

// A curve is replaced as a whole or not at all: a missing key returns the fallback, and a present
// one must list five numbers, as there is no default for a single entry. The first number, the
// extremum slip, must be above zero; the other four may be zero.
engine::WheelFrictionCurve readCurve(const ContentNode& node, std::string_view key,
                                     const engine::WheelFrictionCurve& fallback) {
    const auto member = node.optionalMember(key);
    if (!member) return fallback;
    const std::vector<ContentNode> v = member->elements(5, 5);
    const auto slip = [](const ContentNode& n) {
        return static_cast<float>(n.asNumber(NumberRange::aboveUpTo(0, 100)));
    };
    const auto value = [](const ContentNode& n) {
        return static_cast<float>(n.asNumber(NumberRange::between(0, 100)));
    };
    engine::WheelFrictionCurve curve{slip(v[0]), value(v[1]), value(v[2]), value(v[3]),
                                     value(v[4])};
    // Five numbers that are each in range can still make an unusable curve together, so the
    // finished curve checks itself. An empty problem text means it can be used; otherwise the text
    // becomes part of the error.
    if (const std::string problem = curve.problem(); !problem.empty())
        member->fail("a usable friction curve: " + problem);
    return curve;
}

// One set of values for all four wheels, except for the axle and track places. A track here is the
// distance from the car's centre line to a wheel, not from wheel to wheel: 0.8 puts the left and
// right wheels 1.6 m apart.
struct WheelDescription {
    float frontAxle, rearAxle, frontTrack, rearTrack;
    float radius, mass, suspensionDistance, dampingRate, forceAppPointDistance;
    engine::WheelSpring spring;
    engine::WheelFrictionCurve forward, sideways;
};

struct BoxDescription {
    Vector3 size, center;
};

// The body's look in the car's terms: heights above the ground where the car rests.
struct ShapeDescription {
    CarShape shape;  // heights still above the ground; placed on the car in addVisuals
    float rideHeight = 0, height = 0;
};

// The complete, checked content of a car file, and the sole input from it to the building stage.
// The name serves as the fallback for the display name; the scene object is named by the caller of
// assembleCar instead.
struct CarDescription {
    std::string name;
    CarSummary summary;
    ShapeDescription look;
    float mass, drag, angularDrag;
    Vector3 centerOfMass;
    std::vector<BoxDescription> colliders;
    WheelDescription wheels;
    Values controller;
};

// m: how far from the car's origin a part of the car may sit.
constexpr NumberRange carOffset = NumberRange::within(20);

// The colours of a car file that names none.
constexpr engine::Color defaultPaint{0.95f, 0.55f, 0.08f, 1};
constexpr engine::Color defaultGlass{0.12f, 0.18f, 0.26f, 1};

// m, the tyre every wheel design of the catalogue is drawn at; a car's visual wheels are scaled
// from it to the car's own wheel radius.
constexpr float catalogueTyreRadius = 0.34f;
constexpr float catalogueTyreWidth = 0.22f;  // m

// None of the four figures has a fallback here, so a file that has the block must give them all; a
// file without the block keeps the zeros of CarProperties. The values are returned by position, so
// their order must follow the members of that struct.
CarProperties readProperties(const ContentNode& node) {
    node.allowOnly({"topSpeed", "acceleration", "grip", "drift"});
    const auto figure = [&](const char* key, NumberRange range) {
        return static_cast<float>(node.number(key, range));
    };
    return {figure("topSpeed", NumberRange::aboveUpTo(0, 1000)),
            figure("acceleration", NumberRange::aboveUpTo(0, 1000)),
            figure("grip", NumberRange::between(0, 10)),
            figure("drift", NumberRange::between(0, 90))};
}

// Reads the proportions and the two heights, but leaves sill and roof unset: those depend on the
// suspension and are worked out in addVisuals. Most optional values fall back to what CarShape
// itself starts with, so its defaults are kept in one place.
ShapeDescription readShape(const ContentNode& node) {
    node.allowOnly({"length", "width", "height", "rideHeight", "centerZ", "bonnet", "cabin",
                    "waist", "roofWidth", "noseDrop", "tailDrop", "screenRake", "rearRake",
                    "spoiler"});
    const auto value = [&](const char* key, NumberRange range) {
        return static_cast<float>(node.number(key, range));
    };
    const auto optional = [&](const char* key, double fallback, NumberRange range) {
        return static_cast<float>(node.number(key, fallback, range));
    };
    // A share may not be zero, since a bonnet, cabin or roof needs some size, while a portion may,
    // as a drop or rake of 0 simply means none.
    const NumberRange share = NumberRange::aboveUpTo(0, 1);
    const NumberRange portion = NumberRange::between(0, 1);
    ShapeDescription d;
    CarShape& s = d.shape;
    s.length = value("length", NumberRange::aboveUpTo(0, 20));
    s.width = value("width", NumberRange::aboveUpTo(0, 10));
    d.rideHeight = value("rideHeight", NumberRange::between(0, 2));
    d.height = value("height", NumberRange::aboveUpTo(0, 10));
    if (d.height <= d.rideHeight) node.member("height").fail("a roof above the rideHeight");
    s.centerZ = optional("centerZ", 0, carOffset);
    s.bonnet = value("bonnet", share);
    s.cabin = value("cabin", share);
    // What bonnet and cabin leave over is the boot: 0.32 and 0.42 leave 0.26 of the length. A sum
    // of exactly 1 is accepted and leaves no boot.
    if (s.bonnet + s.cabin > 1.0f) node.member("cabin").fail("a cabin that fits behind the bonnet");
    // Both ends are excluded, because the waist is a share of the height from sill to roof and a
    // value of 0 or 1 would put it on the sill or the roof itself.
    s.waist = optional("waist", s.waist, NumberRange{0, 1, true, true});
    s.roofWidth = optional("roofWidth", s.roofWidth, share);
    s.noseDrop = optional("noseDrop", s.noseDrop, portion);
    s.tailDrop = optional("tailDrop", s.tailDrop, portion);
    s.screenRake = optional("screenRake", s.screenRake, portion);
    s.rearRake = optional("rearRake", s.rearRake, portion);
    if (s.screenRake + s.rearRake >= 1.0f)
        node.member("rearRake").fail("windscreen and rear window rakes that leave a roof");
    s.spoiler = optional("spoiler", 0, portion);
    return d;
}

// Each block is checked against a list of allowed keys before its values are read, so a typing
// mistake in an optional key cannot pass as a default. The shape, body and wheels blocks are
// required; properties, paint and controller may be left out. The first bad value ends the reading
// with an error, and nothing has been built by then.
CarDescription readCar(const std::filesystem::path& file) {
    const ContentNode root = engine::ContentDocument::load(file).root();
    root.allowOnly(
        {"name", "displayName", "properties", "paint", "shape", "body", "wheels", "controller"});
    CarDescription described;
    described.name = root.string("name", "Car");
    described.summary.displayName = root.string("displayName", described.name);
    if (const auto properties = root.optionalMember("properties"))
        described.summary.properties = readProperties(*properties);
    // The defaults are set before the block is looked at, so a file without paint still gets both
    // colours, and one that names only the body colour keeps the default glass.
    described.summary.color = defaultPaint;
    described.summary.glass = defaultGlass;
    if (const auto paint = root.optionalMember("paint")) {
        paint->allowOnly({"body", "glass"});
        described.summary.color = paint->color("body", defaultPaint);
        described.summary.glass = paint->color("glass", defaultGlass);
    }
    described.look = readShape(root.member("shape"));

    const ContentNode body = root.member("body");
    body.allowOnly({"mass", "centerOfMass", "drag", "angularDrag", "colliders"});
    described.mass = static_cast<float>(body.number("mass", NumberRange::aboveUpTo(0, 100000)));
    described.centerOfMass = body.vector3("centerOfMass", Vector3::zero(), carOffset);
    described.drag = static_cast<float>(body.number("drag", 0.0, NumberRange::between(0, 100)));
    described.angularDrag =
        static_cast<float>(body.number("angularDrag", 0.05, NumberRange::between(0, 100)));
    for (const ContentNode& box : body.array("colliders", 1)) {
        box.allowOnly({"size", "center"});
        described.colliders.push_back({box.vector3("size", NumberRange::aboveUpTo(0, 50)),
                                       box.vector3("center", Vector3::zero(), carOffset)});
    }

    const ContentNode w = root.member("wheels");
    w.allowOnly({"frontAxle", "rearAxle", "frontTrack", "rearTrack", "radius", "mass",
                 "suspensionDistance", "spring", "damper", "targetPosition", "dampingRate",
                 "forceAppPointDistance", "forwardFriction", "sidewaysFriction"});
    WheelDescription& ws = described.wheels;
    // A freshly constructed engine wheel supplies the fallbacks, so a key left out of the file
    // gives the same value as a wheel collider that nobody has configured.
    const engine::WheelCollider defaults;
    const auto optionalNumber = [&](const char* key, double fallback, NumberRange range) {
        return static_cast<float>(w.number(key, fallback, range));
    };
    ws.frontAxle = static_cast<float>(w.number("frontAxle", carOffset));
    ws.rearAxle = static_cast<float>(w.number("rearAxle", carOffset));
    // Equal axles are refused too, so the wheelbase is greater than zero: 1.3 and -1.3 give 2.6 m.
    if (ws.rearAxle >= ws.frontAxle) w.member("rearAxle").fail("an axle behind frontAxle");
    ws.frontTrack = static_cast<float>(w.number("frontTrack", NumberRange::aboveUpTo(0, 10)));
    ws.rearTrack = static_cast<float>(w.number("rearTrack", NumberRange::aboveUpTo(0, 10)));
    ws.radius = optionalNumber("radius", defaults.radius(), NumberRange::aboveUpTo(0, 5));
    ws.mass = optionalNumber("mass", defaults.mass(), NumberRange::aboveUpTo(0, 10000));
    ws.suspensionDistance = optionalNumber("suspensionDistance", defaults.suspensionDistance(),
                                           NumberRange::between(0, 5));
    ws.spring.spring =
        optionalNumber("spring", defaults.suspensionSpring().spring, NumberRange::between(0, 1e7));
    ws.spring.damper =
        optionalNumber("damper", defaults.suspensionSpring().damper, NumberRange::between(0, 1e6));
    ws.spring.targetPosition = optionalNumber(
        "targetPosition", defaults.suspensionSpring().targetPosition, NumberRange::between(0, 1));
    ws.dampingRate =
        optionalNumber("dampingRate", defaults.wheelDampingRate(), NumberRange::aboveUpTo(0, 1000));
    ws.forceAppPointDistance = optionalNumber(
        "forceAppPointDistance", defaults.forceAppPointDistance(), NumberRange::between(0, 5));
    ws.forward = readCurve(w, "forwardFriction", defaults.forwardFriction());
    ws.sideways = readCurve(w, "sidewaysFriction", defaults.sidewaysFriction());

    if (const auto controller = root.optionalMember("controller"))
        described.controller = readController(*controller);
    return described;
}

// Writes the values over the controller's own defaults. The std::get cannot fail, because
// readController stored each value under the type of the member its pointer names; code that fills
// Values in another way must keep to that pairing.
void applyController(Car& car, const Values& values) {
    if (values.hasLayout) car._wheelTypeChoise = values.layout;
    for (const auto& field : values.fields) {
        const auto& value = field.second;  // clang 14 cannot capture a structured binding
        std::visit(
            [&](auto p) {
                using T = std::remove_reference_t<decltype(car.*p)>;
                car.*p = std::get<T>(value);
            },
            field.first);
    }
}

// Made for the first car and then shared by all of them, so changing this material changes the
// shadow of every car.
const std::shared_ptr<engine::Material>& shadowMaterial() {
    static const auto material =
        std::make_shared<engine::Material>("Blob Shadow", engine::Color(0, 0, 0, 1));
    return material;
}

// Brake and reversing lamps on the tail, lit by the car's inputs. Each car has its own lamp
// materials, so one car braking lights no other's.
void addLamps(SceneObject& root, const CarShape& shape) {
    // Heights are measured from the car's origin, not from the ground. With the sill at -0.325,
    // the roof at 0.835, a waist of 0.5 and a tailDrop of 0.1, waistY is 0.255, tailTop is 0.197
    // and lampY is about 0.082, which is 78% of the way up the tail.
    const float tailZ = shape.centerZ - shape.length / 2;
    const float waistY = shape.sill + shape.waist * (shape.roof - shape.sill);
    const float tailTop = waistY - shape.tailDrop * (waistY - shape.sill);
    const float lampY = shape.sill + 0.78f * (tailTop - shape.sill);
    auto& lamps = root.addComponent<game::CarLamps>();
    // The lamp component and the meshes below hold the same two materials, so a change made
    // through the component shows on the left and right lamps together.
    lamps.brakeLamps = std::make_shared<engine::Material>("Brake Lamps", lamps.brakeOff);
    lamps.reverseLamps = std::make_shared<engine::Material>("Reversing Lamps", lamps.reverseOff);
    const float brakeWidth = 0.22f * shape.width, reverseWidth = 0.07f * shape.width;
    for (const float side : {-1.0f, 1.0f}) {
        SceneObject& brake = SceneObject::create(side < 0 ? "BrakeLampLeft" : "BrakeLampRight");
        brake.transform().setParent(&root.transform(), false);
        // The outer edge of the brake lamp sits at 90% of the half width. On a car 1.78 m wide the
        // lamp is about 0.39 m wide and its centre is 0.605 m from the middle; the reversing lamp
        // follows 1 cm further in, centred at about 0.337 m.
        const float brakeX = side * (0.9f * shape.width / 2 - brakeWidth / 2);
        ProceduralMeshes::attach(
            brake,
            ProceduralMeshes::box({brakeWidth, 0.11f, 0.06f}, {brakeX, lampY, tailZ}, brake.name()),
            lamps.brakeLamps);
        SceneObject& reverse =
            SceneObject::create(side < 0 ? "ReversingLampLeft" : "ReversingLampRight");
        reverse.transform().setParent(&root.transform(), false);
        const float reverseX = brakeX - side * (brakeWidth / 2 + 0.01f + reverseWidth / 2);
        ProceduralMeshes::attach(reverse,
                                 ProceduralMeshes::box({reverseWidth, 0.08f, 0.05f},
                                                       {reverseX, lampY, tailZ}, reverse.name()),
                                 lamps.reverseLamps);
    }
}

// The body and glass of the file's shape, standing on the ground where the car rests, with a
// blob shadow under them. Wheels are fitted from the catalogue by whoever places the car (see
// fitCatalogueWheel).
void addVisuals(SceneObject& root, AssembledCar& made, const std::filesystem::path& file,
                const CarDescription& described) {
    const WheelDescription& ws = described.wheels;
    // The wheel centre rests below the origin by the part of the travel that is not compressed,
    // and the ground is one radius lower. A travel of 0.25, a target of 0.5 and a radius of 0.34
    // give -0.125 - 0.34 = -0.465. The heights from the file are added to this, so the sill of a
    // car with a rideHeight of 0.14 lies at -0.325.
    const float groundY = -ws.suspensionDistance * (1 - ws.spring.targetPosition) - ws.radius;
    CarShape shape = described.look.shape;
    shape.sill = groundY + described.look.rideHeight;
    shape.roof = groundY + described.look.height;
    shape.wheelRadius = ws.radius;
    shape.wheelCentre = groundY + ws.radius;
    shape.frontAxle = ws.frontAxle;
    shape.rearAxle = ws.rearAxle;
    // The inner face of the tyre on the narrower axle, so one value holds for both axles. The
    // catalogue tyre width grows with the wheel radius: a track of 0.8 and a radius of 0.34 give
    // 0.8 - 0.11 = 0.69.
    shape.wheelInner = std::min(ws.frontTrack, ws.rearTrack) -
                       0.5f * catalogueTyreWidth * ws.radius / catalogueTyreRadius;
    const CarMaterialPair materials = CarMaterials::forCar(
        file, described.summary.displayName, described.summary.color, described.summary.glass);

    SceneObject& body = SceneObject::create("Body");
    body.transform().setParent(&root.transform(), false);
    ProceduralMeshes::attach(body, ProceduralMeshes::carBody(shape), materials.body);
    // This has to come after attach, which gives the new object its renderer. The pointer is
    // handed to the caller so that the paint can be reached later without searching the car.
    made.bodyRenderer = body.getComponent<engine::MeshRenderer>();
    SceneObject& glass = SceneObject::create("Windows");
    glass.transform().setParent(&root.transform(), false);
    ProceduralMeshes::attach(glass, ProceduralMeshes::carGlass(shape), materials.glass);
    made.glassRenderer = glass.getComponent<engine::MeshRenderer>();
    addHoodView(root, shape);
    addLamps(root, shape);

    SceneObject& shadow = SceneObject::create("BlobShadow");
    shadow.transform().setParent(&root.transform(), false);
    // Raised 2 cm above the resting ground, because a shadow lying exactly in the road surface
    // would flicker against it.
    shadow.transform().setLocalPosition({0, groundY + 0.02f, shape.centerZ});
    ProceduralMeshes::attach(shadow,
                             ProceduralMeshes::blobShadow(shape.width * 1.3f, shape.length * 1.15f),
                             shadowMaterial());
    shadow.getComponent<engine::MeshRenderer>()->shadow = true;
}

}  // namespace

// The layout key is added by hand because it has no row in the table; the other names follow in
// table order.
std::vector<std::string> carControllerFields() {
    std::vector<std::string> names{"_wheelTypeChoise"};
    for (const Field& f : controllerFields()) names.emplace_back(f.name);
    return names;
}

std::string carFile(int index) {
    if (index < 0 || index >= rosterSize)
        throw std::out_of_range("car " + std::to_string(index) + " is not in the roster of " +
                                std::to_string(rosterSize) + " cars");
    // The number is padded to two digits, so index 7 gives cars/car07.json. That is 15 characters
    // and the terminator, which fits the buffer for any index that passed the check above.
    char name[24];
    std::snprintf(name, sizeof name, "cars/car%02d.json", index);
    return name;
}

AssembledCar assembleRosterCar(int index, Vector3 position, engine::Quaternion rotation,
                               const std::string& objectName) {
    return assembleCar(engine::contentPath(carFile(index)), position, rotation, objectName);
}

// Applies the same checks as building the car, so a file with a bad wheel is refused here too,
// although only the summary is kept. No scene objects are created and the vehicle settings are not
// needed.
CarSummary readCarSummary(const std::filesystem::path& file) {
    return readCar(file).summary;
}

AssembledCar assembleCar(const std::filesystem::path& file, Vector3 position,
                         engine::Quaternion rotation, const std::string& objectName) {
    // Everything the car cannot drive without is read before anything is built, so a refused
    // file leaves nothing behind.
    const CarDescription described = readCar(file);
    // Both calls stand before the assembly because they can throw, and at this point there is no
    // half-built car to take down.
    game::Vexa_Settings::requireInstance();
    game::Vexa_GroundMaterials::requireInstance();
    AssembledCar made;
    // The lambda fills made by reference, and the result is returned straight after. The
    // controller is added before its wheels and centre of mass exist and receives them further
    // down, so the whole build has to stay within this one assembly. The pointers in made are
    // plain ones and do not own the objects.
    engine::Runtime::current().assemble([&] {
        SceneObject& root = SceneObject::create(objectName);
        root.setTag("Player");
        root.transform().setPositionAndRotation(position, rotation);
        made.root = &root;
        made.body = &root.addComponent<engine::RigidBody>();
        made.body->setMass(described.mass);
        made.body->setDrag(described.drag);
        made.body->setAngularDrag(described.angularDrag);
        // At top speed a car covers more than a metre a step: no barrier may let it through.
        made.body->setContinuousCollision(true);
        // The root, tagged "Player", holds one collider so that a finish trigger sees one
        // entry per crossing; further shapes sit on an untagged child and still join the body.
        SceneObject* shapes = nullptr;
        for (const BoxDescription& box : described.colliders) {
            SceneObject* holder = &root;
            // The first box goes on the root, the second creates the child and later ones reuse
            // it. With three boxes the child holds two, and with one box no child is made.
            if (root.getComponent<engine::BoxCollider>()) {
                if (!shapes) {
                    shapes = &SceneObject::create("Shapes");
                    shapes->transform().setParent(&root.transform(), false);
                }
                holder = shapes;
            }
            auto& collider = holder->addComponent<engine::BoxCollider>();
            collider.setSize(box.size);
            collider.setCenter(box.center);
        }
        Car& car = root.addComponent<Car>();
        made.controller = &car;
        root.addComponent<game::Vexa_CarSounds>();

        // The centre of mass is passed on as a marker object that the controller refers to; it is
        // not set on the rigid body here.
        SceneObject& com = SceneObject::create("COM");
        com.transform().setParent(&root.transform(), false);
        com.transform().setLocalPosition(described.centerOfMass);
        car.COM = com;

        const WheelDescription& ws = described.wheels;
        // The order front left, front right, rear left, rear right is shared by places, names,
        // wheels and models, and the assignments after the loop pick from them by index. Changing
        // it in one array would connect the wrong wheels.
        const std::array<Vector3, 4> places{
            Vector3{-ws.frontTrack, 0, ws.frontAxle}, Vector3{ws.frontTrack, 0, ws.frontAxle},
            Vector3{-ws.rearTrack, 0, ws.rearAxle}, Vector3{ws.rearTrack, 0, ws.rearAxle}};
        const std::array<const char*, 4> names{"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        std::array<engine::Ref<game::Vexa_WheelCollider>, 4> wheels;
        std::array<engine::Ref<SceneObject>, 4> models;
        // The visual wheels hang off a holder scaled to the car's tyre, so a fitted design is
        // drawn at the car's own wheel size.
        SceneObject& wheelModels = SceneObject::create("WheelModels");
        wheelModels.transform().setParent(&root.transform(), false);
        // A radius of 0.34 gives a scale of 1, and 0.408 gives 1.2. The colliders hang off the
        // root instead, so this scale does not reach them.
        const float wheelScale = ws.radius / catalogueTyreRadius;
        wheelModels.transform().setLocalScale({wheelScale, wheelScale, wheelScale});
        for (std::size_t i = 0; i < 4; ++i) {
            SceneObject& wheel = SceneObject::create(std::string(names[i]) + "WheelCollider");
            wheel.transform().setParent(&root.transform(), false);
            wheel.transform().setLocalPosition(places[i]);
            auto& engineWheel = wheel.addComponent<engine::WheelCollider>();
            engineWheel.setRadius(ws.radius);
            engineWheel.setMass(ws.mass);
            engineWheel.setSuspensionDistance(ws.suspensionDistance);
            engineWheel.setSuspensionSpring(ws.spring);
            engineWheel.setWheelDampingRate(ws.dampingRate);
            engineWheel.setForceAppPointDistance(ws.forceAppPointDistance);
            engineWheel.setForwardFriction(ws.forward);
            engineWheel.setSidewaysFriction(ws.sideways);
            wheels[i] = &wheel.addComponent<game::Vexa_WheelCollider>();

            // The visual wheel starts where the suspension rests; the wheel component moves it.
            SceneObject& model = SceneObject::create(std::string(names[i]) + "Wheel");
            model.transform().setParent(&wheelModels.transform(), false);
            // The offset is divided by the scale of the parent, which would otherwise stretch the
            // wheel positions as well. At a scale of 1.2 a rest height of -0.125 is stored as
            // about -0.104 and comes out as -0.125 on the car.
            model.transform().setLocalPosition(
                (places[i] -
                 Vector3{0, ws.suspensionDistance * (1 - ws.spring.targetPosition), 0}) *
                (1 / wheelScale));
            models[i] = model;
        }
        addVisuals(root, made, file, described);
        car.FrontLeftWheelCollider = wheels[0];
        car.FrontRightWheelCollider = wheels[1];
        car.RearLeftWheelCollider = wheels[2];
        car.RearRightWheelCollider = wheels[3];
        car.FrontLeftWheelTransform = models[0];
        car.FrontRightWheelTransform = models[1];
        car.RearLeftWheelTransform = models[2];
        car.RearRightWheelTransform = models[3];
        // Applied last, so the values of the file win over anything set on the controller earlier
        // in the build.
        applyController(car, described.controller);
    });
    return made;
}

}  // namespace scenes
