/*
 * Reads a panel's JSON into a tree of WidgetSpec values, checking names, members, ranges and bound
 * calls on the way. PanelFile::read handles the canvas and then calls readWidget for each top
 * widget, which recurses into the children while one shared set of names keeps every name unique.
 * A widget's type is read first, since it decides which members are allowed, which defaults apply
 * and which fields readTypeFields fills. Bound calls are matched to the bindings catalogue here,
 * but their objects are looked up only when the scene is assembled. Afterwards find, require and
 * all walk the finished tree and return pointers or references into it, so the PanelFile has to
 * outlive them.
 */
#include "scenes/PanelFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/SceneObject.h"

namespace scenes {
namespace {

using engine::ContentNode;
using engine::NumberRange;
using engine::Vector2;

constexpr double longestLength = 100000;  // canvas units: far beyond any screen

// Content switches objects on and off as it calls operations of components:
// { "object": "Loading", "component": "SceneObject", "call": "SetActive", "arg": true }. The
// call goes through the object's first component (every widget has its rect).
[[maybe_unused]] const bool sceneObjectBindings = [] {
    // Runs during static initialisation, so that the entry is in the catalogue before a panel is
    // read; the bool exists only to give the lambda something to initialise.
    engine::Bindings::add("SceneObject",
                          [](const engine::SceneObject& o) -> engine::Component* {
                              // The operation needs a component to reach the object through, so an
                              // object without one yields nullptr and counts as lacking the
                              // component.
                              return o.components().empty() ? nullptr
                                                            : o.components().front().get();
                          },
                          {{"SetActive", engine::BindingArgType::Bool,
                            [](engine::Component& c, const engine::BindingArg& on) {
                                // std::get throws if the argument holds another type; readBinding
                                // has already made sure that a Bool operation carries a bool.
                                c.sceneObject().setActive(std::get<bool>(on));
                            }}});
    return true;
}();

const NumberRange fraction = NumberRange::between(0, 1);
// Positions may be negative, as an offset from a right or top anchor usually is, while sizes may
// not; that is why length and extent are separate ranges.
const NumberRange length = NumberRange::between(-longestLength, longestLength);
const NumberRange extent{0, longestLength, true, false};

// Like ContentNode::allowOnly, for key lists put together at run time.
void allowOnly(const ContentNode& node, const std::vector<std::string_view>& keys) {
    // Goes through the members the node has, not the allowed keys, so a misspelt member is
    // reported at its own pointer together with the list of accepted names.
    for (const std::string& name : node.memberNames()) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == name;
        if (known) continue;
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        node.member(name).fail("no such member (known: " + list + ")");
    }
}

Vector2 vector2(const ContentNode& node, std::string_view key, Vector2 fallback,
                NumberRange range) {
    // An absent pair keeps the fallback as it is; the range applies only to numbers written in the
    // file.
    if (!node.has(key)) return fallback;
    const std::vector<ContentNode> xy = node.array(key, 2, 2);
    return {static_cast<float>(xy[0].asNumber(range)), static_cast<float>(xy[1].asNumber(range))};
}

float number(const ContentNode& node, std::string_view key, float fallback, NumberRange range) {
    return static_cast<float>(node.number(key, fallback, range));
}

WidgetRect readRect(const ContentNode& node) {
    WidgetRect rect;
    const auto r = node.optionalMember("rect");
    if (!r) return rect;
    r->allowOnly({"anchor", "pivot", "position", "size", "rotation"});
    rect.anchor = vector2(*r, "anchor", rect.anchor, fraction);
    rect.pivot = vector2(*r, "pivot", rect.pivot, fraction);
    rect.position = vector2(*r, "position", rect.position, length);
    // Set only when the file gives a size, because an unset optional means the parent's size. The
    // empty fallback passed here is therefore never used.
    if (r->has("size")) rect.size = vector2(*r, "size", {}, extent);
    rect.rotation = number(*r, "rotation", 0, NumberRange::between(-360, 360));
    return rect;
}

// Overrides `look` member by member: a wheel whose look gives only an icon keeps its wheel shape.
engine::ImageLook readLook(const ContentNode& node, std::string_view key, engine::ImageLook look) {
    const auto l = node.optionalMember(key);
    if (!l) return look;
    l->allowOnly({"shape", "icon"});
    if (l->has("shape")) {
        // The position of the chosen word is cast straight to the enum, so this list has to stay
        // in the order of ImageShape, and the one below in the order of ImageIcon.
        look.shape = static_cast<engine::ImageShape>(
            l->choice("shape", {"rounded", "rect", "circle", "ring", "knob", "wheel"}));
    }
    if (l->has("icon")) {
        look.icon = static_cast<engine::ImageIcon>(
            l->choice("icon", {"none", "arrow-left", "arrow-right", "arrow-up", "arrow-down"}));
    }
    return look;
}

// Decides whether argumentFrom may convert the value; both switches must cover the same types.
bool fitsArgument(const nlohmann::json& j, engine::BindingArgType type) {
    switch (type) {
        case engine::BindingArgType::String:
            return j.is_string();
        case engine::BindingArgType::Int: {
            if (!j.is_number()) return false;
            const double v = j.get<double>();
            // Whole numbers count however they are written: 2.0 passes as 2, while 2.5 fails
            // because its floor is 2. The limits are tested on the double, since casting a value
            // outside int's range would be undefined.
            return std::floor(v) == v && v >= std::numeric_limits<int>::min() &&
                   v <= std::numeric_limits<int>::max();
        }
        case engine::BindingArgType::Float:
            // A double such as 1e300 is finite but does not fit a float, so the size is checked
            // before argumentFrom narrows it.
            return j.is_number() && std::isfinite(j.get<double>()) &&
                   std::abs(j.get<double>()) <= std::numeric_limits<float>::max();
        case engine::BindingArgType::Bool:
            return j.is_boolean();
        // A type without an argument accepts no value; readBinding deals with that case before it
        // gets here.
        case engine::BindingArgType::None:
            break;
    }
    return false;
}

// Converts without checking, so fitsArgument must have accepted the value for the same type first.
engine::BindingArg argumentFrom(const nlohmann::json& j, engine::BindingArgType type) {
    switch (type) {
        case engine::BindingArgType::String:
            return j.get<std::string>();
        case engine::BindingArgType::Int:
            return static_cast<int>(j.get<double>());
        case engine::BindingArgType::Float:
            return static_cast<float>(j.get<double>());
        case engine::BindingArgType::Bool:
            return j.get<bool>();
        case engine::BindingArgType::None:
            break;
    }
    return std::monostate{};
}

// Checks in order of dependence: the component type gives the list of operations, and the
// operation gives the argument type. Only the object stays a plain name, since it may not exist
// until the scene is built.
BindingSpec readBinding(const ContentNode& node) {
    node.allowOnly({"object", "component", "call", "arg"});
    BindingSpec b;
    // Kept so that resolve can still point at this binding, by adding "/object" or "/component",
    // long after the JSON has been read.
    b.pointer = node.pointer();
    b.object = node.string("object");
    if (b.object.empty()) node.member("object").fail("the name of an object");
    const std::string type = node.string("component");
    b.component = engine::Bindings::find(type);
    if (!b.component) {
        node.member("component")
            .fail("a component type with bindable operations (" + engine::Bindings::typeList() +
                  ")");
    }
    const std::string call = node.string("call");
    b.operation = b.component->operation(call);
    if (!b.operation) {
        node.member("call").fail("an operation of " + type + " (" + b.component->operationList() +
                                 ")");
    }
    const engine::BindingArgType argType = b.operation->argType;
    const std::string what = type + "." + call;
    // An argument that the operation would ignore is refused, and b.arg keeps its default
    // monostate, which describeCall prints as empty brackets.
    if (argType == engine::BindingArgType::None) {
        if (node.has("arg")) node.member("arg").fail("no argument (" + what + " takes none)");
        return b;
    }
    const std::string expected = describe(argType) + " argument for " + what;
    if (!node.has("arg")) {
        // There is no "arg" node to report on, so the error is built by hand with the pointer the
        // member would have had.
        throw engine::ContentError(node.file(), node.pointer() + "/arg",
                                   expected + ", found nothing");
    }
    const ContentNode arg = node.member("arg");
    if (!fitsArgument(arg.json(), argType)) arg.fail(expected);
    b.arg = argumentFrom(arg.json(), argType);
    return b;
}

// A missing list gives no calls; otherwise file order is kept, which is the order in which they
// are added to the event.
std::vector<BindingSpec> readBindings(const ContentNode& node, std::string_view key) {
    std::vector<BindingSpec> calls;
    if (node.has(key)) {
        for (const ContentNode& b : node.array(key)) calls.push_back(readBinding(b));
    }
    return calls;
}

// Must agree with readTypeFields: a member read there but not listed here is refused before it can
// be read. The keys are views of string literals, so they stay valid after the function returns.
std::vector<std::string_view> allowedKeys(WidgetType type) {
    std::vector<std::string_view> keys{"name", "type", "rect", "active", "role", "children"};
    const auto add = [&keys](std::initializer_list<std::string_view> more) {
        keys.insert(keys.end(), more);
    };
    switch (type) {
        case WidgetType::Text:
            add({"text", "fontSize", "alignment", "color"});
            break;
        case WidgetType::Group:
            add({"alpha"});
            break;
        case WidgetType::Graph:
            add({"color"});
            break;
        case WidgetType::Button:
            add({"color", "look", "interactable", "onClick"});
            break;
        case WidgetType::Slider:
            add({"color", "look", "minValue", "maxValue", "value", "onValueChanged"});
            break;
        // A pedal accepts only the "slider" switch, so its minValue and maxValue stay at 0 and 1
        // even when it is a slider.
        case WidgetType::Pedal:
            add({"color", "look", "slider"});
            break;
        case WidgetType::SteeringWheel:
            add({"color", "look", "maximumAngle", "resetSpeed", "deadZoneRadius"});
            break;
        case WidgetType::Joystick:
            add({"color", "look", "handle"});
            break;
        case WidgetType::Panel:
        case WidgetType::Image:
        case WidgetType::DragArea:
            add({"color", "look"});
            break;
    }
    return keys;
}

// The look a widget starts from before its "look" member is applied; types not named here use
// ImageLook's own defaults.
engine::ImageLook defaultLook(WidgetType type) {
    switch (type) {
        case WidgetType::SteeringWheel:
            return {engine::ImageShape::Wheel, engine::ImageIcon::None};
        case WidgetType::Joystick:
            return {engine::ImageShape::Ring, engine::ImageIcon::None};
        case WidgetType::DragArea:
            return {engine::ImageShape::Rect, engine::ImageIcon::None};
        default:
            return {};
    }
}

void readTypeFields(const ContentNode& node, WidgetSpec& w) {
    // A drag area is fully transparent unless the file gives it a colour. Colour and look are read
    // for every type, which does no harm for those without them: allowedKeys has already refused
    // the members, so the defaults stay.
    w.color =
        node.color("color", w.type == WidgetType::DragArea ? engine::Color{1, 1, 1, 0} : w.color);
    w.look = readLook(node, "look", defaultLook(w.type));
    switch (w.type) {
        case WidgetType::Text:
            w.text = node.string("text", "");
            w.fontSize = number(node, "fontSize", w.fontSize, NumberRange{0, 1000, true, false});
            if (node.has("alignment")) {
                w.alignment = static_cast<engine::TextAlignment>(
                    node.choice("alignment", {"topLeft", "top", "topRight", "left", "center",
                                              "right", "bottomLeft", "bottom", "bottomRight"}));
            }
            break;
        case WidgetType::Group:
            w.alpha = number(node, "alpha", 1, fraction);
            break;
        case WidgetType::Button:
            w.interactable = node.boolean("interactable", true);
            w.onClick = readBindings(node, "onClick");
            break;
        case WidgetType::Slider: {
            w.minValue = number(node, "minValue", 0, length);
            w.maxValue = number(node, "maxValue", 1, length);
            // Has to come before "value", whose range is built from both ends. Equal ends are
            // accepted and leave one possible value.
            if (w.maxValue < w.minValue) {
                node.member("maxValue")
                    .fail("a number >= minValue (" + std::to_string(w.minValue) + ")");
            }
            // Without a "value" the slider starts at its low end: a range of 2 to 10 starts at 2,
            // not at 0, which would lie outside it.
            w.value =
                number(node, "value", w.minValue, NumberRange::between(w.minValue, w.maxValue));
            w.onValueChanged = readBindings(node, "onValueChanged");
            break;
        }
        case WidgetType::Pedal:
            w.slider = node.boolean("slider", false);
            break;
        case WidgetType::SteeringWheel:
            w.maximumAngle = number(node, "maximumAngle", 270, NumberRange{0, 3600, true, false});
            w.resetSpeed = number(node, "resetSpeed", 20, NumberRange{0, 3600, true, false});
            w.deadZoneRadius = number(node, "deadZoneRadius", 5, NumberRange::between(0, 10000));
            break;
        case WidgetType::Joystick:
            // Without a handle the spec keeps its defaults: a white knob of 100 by 100 units.
            if (const auto handle = node.optionalMember("handle")) {
                handle->allowOnly({"size", "color", "look"});
                w.handleSize = vector2(*handle, "size", w.handleSize, extent);
                w.handleColor = handle->color("color", w.handleColor);
                w.handleLook = readLook(*handle, "look", w.handleLook);
            }
            break;
        case WidgetType::Panel:
        case WidgetType::Image:
        case WidgetType::DragArea:
        case WidgetType::Graph:
            break;
    }
}

// Names already taken in the file, so each widget (and each name the builder makes for one)
// is the only one of its name.
void claimName(const ContentNode& node, const std::string& name, std::set<std::string>& names) {
    // insert reports false in `second` when the name is already in the set, so one call both tests
    // and claims it.
    if (!names.insert(name).second)
        node.fail("a name no other widget of the panel (nor its canvas) has");
}

WidgetSpec readWidget(const ContentNode& node, std::set<std::string>& names) {
    WidgetSpec w;
    w.pointer = node.pointer();
    // The index of the word becomes the enum value, so this list, WidgetType and typeNames must
    // share one order; a new type goes into all three at the same place.
    w.type = static_cast<WidgetType>(
        node.choice("type", {"panel", "image", "text", "button", "slider", "group", "pedal",
                             "steeringWheel", "joystick", "dragArea", "graph"}));
    // The type has to be known by now, as the accepted members depend on it.
    allowOnly(node, allowedKeys(w.type));
    w.name = node.string("name");
    if (w.name.empty()) node.member("name").fail("a non-empty name");
    claimName(node.member("name"), w.name, names);
    // A joystick named "Stick" also claims "StickHandle", so a widget of that name is refused
    // whether it comes before or after the joystick.
    if (w.type == WidgetType::Joystick) claimName(node.member("name"), w.name + "Handle", names);
    w.rect = readRect(node);
    w.active = node.boolean("active", true);
    w.role = node.string("role", "");
    readTypeFields(node, w);
    if (node.has("children")) {
        // The same set goes down to the children, which makes names unique across the whole file
        // and not just among siblings.
        for (const ContentNode& child : node.array("children"))
            w.children.push_back(readWidget(child, names));
    }
    return w;
}

const char* const typeNames[] = {"panel",    "image",    "text",  "button",
                                 "slider",   "group",    "pedal", "steeringWheel",
                                 "joystick", "dragArea", "graph"};

// Adds each widget before its children: A with child B, followed by C, comes out as A, B, C. The
// pointers refer to elements of the vectors, so changing those vectors afterwards can leave them
// dangling.
void collect(const std::vector<WidgetSpec>& widgets, std::vector<const WidgetSpec*>& out) {
    for (const WidgetSpec& w : widgets) {
        out.push_back(&w);
        collect(w.children, out);
    }
}

}  // namespace

const char* widgetTypeName(WidgetType type) {
    return typeNames[static_cast<int>(type)];
}

std::vector<const WidgetSpec*> PanelFile::all() const {
    std::vector<const WidgetSpec*> out;
    collect(widgets, out);
    return out;
}

// Names are unique in a panel that was read from a file, so the first match is the only one. Every
// call lists the whole tree again.
const WidgetSpec* PanelFile::find(std::string_view name) const {
    for (const WidgetSpec* w : all()) {
        if (w->name == name) return w;
    }
    return nullptr;
}

// A missing widget is reported at "/widgets", since it has no place of its own; one of the wrong
// type is reported at its own "/type".
const WidgetSpec& PanelFile::require(std::string_view name, std::optional<WidgetType> type) const {
    const WidgetSpec* w = find(name);
    std::string quoted(1, '"');
    quoted.append(name).push_back('"');
    if (!w)
        throw engine::ContentError(file, "/widgets", "a widget named " + quoted + ", found none");
    if (type && w->type != *type) {
        throw engine::ContentError(file, w->pointer + "/type",
                                   std::string("a ") + widgetTypeName(*type) + " widget for " +
                                       quoted + ", found " + widgetTypeName(w->type));
    }
    return *w;
}

PanelFile PanelFile::read(const ContentNode& root) {
    root.allowOnly({"canvas", "widgets"});
    PanelFile panel;
    panel.file = root.file();
    if (const auto canvas = root.optionalMember("canvas")) {
        canvas->allowOnly({"name", "sortOrder"});
        panel.canvasName = canvas->string("name", panel.canvasName);
        if (panel.canvasName.empty()) canvas->member("name").fail("a non-empty name");
        panel.sortOrder = canvas->integer("sortOrder", 0, NumberRange::between(-1000, 1000));
    }
    // Starting with the canvas name keeps widgets from taking it. That holds for the default too:
    // without a "canvas" member, no widget may be called "Canvas".
    std::set<std::string> names{panel.canvasName};
    for (const ContentNode& node : root.array("widgets"))
        panel.widgets.push_back(readWidget(node, names));
    return panel;
}

PanelFile PanelFile::load(std::string_view file) {
    // The loaded document is a temporary that lasts until read has returned, which is enough
    // because the PanelFile keeps copies of the strings and values and no nodes.
    return read(engine::ContentDocument::load(engine::contentPath(file)).root());
}

}  // namespace scenes
