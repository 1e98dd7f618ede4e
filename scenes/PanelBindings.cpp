#include "scenes/PanelBindings.h"

#include <charconv>

#include "engine/content/ContentError.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace scenes {
namespace {

using engine::SceneObject;

// The active object of that name, else the only one; nullptr with `why` set otherwise.
SceneObject* findBound(const engine::Runtime& runtime, const std::string& name, std::string& why) {
    if (SceneObject* active = runtime.find(name)) return active;
    SceneObject* found = nullptr;
    int count = 0;
    for (const auto& o : runtime.objects()) {
        if (o->alive() && o->name() == name) {
            found = o.get();
            ++count;
        }
    }
    if (count == 1) return found;
    why = count == 0 ? "none" : std::to_string(count) + " inactive ones";
    return nullptr;
}

std::string argText(const engine::BindingArg& arg) {
    struct Text {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
            return std::string(buffer, end);
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(Text{}, arg);
}

void bindOne(engine::DesignerEvent& event, const BindingSpec& call, const std::string& file) {
    std::string why;
    SceneObject* object = findBound(engine::Runtime::current(), call.object, why);
    if (!object) {
        throw engine::ContentError(
            file, call.pointer + "/object",
            "an object named \"" + call.object + "\" in the scene, found " + why);
    }
    engine::Component* component = call.component->findOn(*object);
    if (!component) {
        throw engine::ContentError(
            file, call.pointer + "/component",
            "a " + call.component->name + " on the object \"" + call.object + "\", found none");
    }
    const engine::Ref<engine::Component> target(component);
    event.addCall(
        [target, invoke = call.operation->invoke, arg = call.arg] { invoke(*target, arg); },
        describeCall(call));
}

}  // namespace

std::string describeCall(const BindingSpec& call) {
    return call.object + "." + call.component->name + "." + call.operation->name + "(" +
           argText(call.arg) + ")";
}

void bindCalls(engine::DesignerEvent& event, const std::vector<BindingSpec>& calls,
               const std::string& file) {
    if (calls.empty()) return;
    engine::DesignerEvent* target = &event;
    engine::Runtime::current().atAssemblyEnd([target, calls, file] {
        for (const BindingSpec& call : calls) bindOne(*target, call, file);
    });
}

}  // namespace scenes
