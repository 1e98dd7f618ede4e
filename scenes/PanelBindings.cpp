/*
 * Turns a panel's bound calls into closures and adds them to a button's or slider's event. Both
 * bindCalls overloads go through bindLater, which puts the lookup off until the assembly ends;
 * resolve then finds the object and its component, and describeCall supplies the text stored
 * beside the closure. The event is captured by address, so it must still be in place when the
 * assembly ends.
 */
#include "scenes/PanelBindings.h"

#include <charconv>
#include <functional>

#include "engine/content/ContentError.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace scenes {
namespace {

using engine::SceneObject;

// The active object of that name, else the only one; nullptr with `why` set otherwise.
SceneObject* findBound(const engine::Runtime& runtime, const std::string& name, std::string& why) {
    // An active object wins at once, so inactive namesakes matter only when this lookup finds
    // nothing.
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
    // The text completes the "found ..." of the error in resolve: two inactive objects of the name
    // give "found 2 inactive ones", because picking either would be arbitrary.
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
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // float, so 0.1f shows as 0.1. It adds no terminating zero, hence the string is cut at
            // the returned end.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
            return std::string(buffer, end);
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(Text{}, arg);
}

// What `call` does to the object it names, found in the scene as it now stands.
std::function<void()> resolve(const BindingSpec& call, const std::string& file) {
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
    // The operation's function and the argument are copied into the closure, so firing it later
    // does not go back to the BindingSpec.
    return [target, invoke = call.operation->invoke, arg = call.arg] { invoke(*target, arg); };
}

// Resolved once the outermost assembly has built everything; `add` puts one call on the event.
void bindLater(const std::vector<BindingSpec>& calls, const std::string& file,
               std::function<void(std::function<void()>, std::string)> add) {
    if (calls.empty()) return;
    // The list and the file name are captured by value because the closure may run after bindCalls
    // has returned.
    engine::Runtime::current().atAssemblyEnd([calls, file, add = std::move(add)] {
        for (const BindingSpec& call : calls) add(resolve(call, file), describeCall(call));
    });
}

}  // namespace

std::string describeCall(const BindingSpec& call) {
    return call.object + "." + call.component->name + "." + call.operation->name + "(" +
           argText(call.arg) + ")";
}

void bindCalls(engine::DesignerEvent& event, const std::vector<BindingSpec>& calls,
               const std::string& file) {
    bindLater(calls, file, [target = &event](std::function<void()> call, std::string described) {
        target->addCall(std::move(call), std::move(described));
    });
}

void bindCalls(engine::DesignerEventOf<float>& event, const std::vector<BindingSpec>& calls,
               const std::string& file) {
    bindLater(calls, file, [target = &event](std::function<void()> call, std::string described) {
        // The event passes the slider's new value, which this wrapper drops; the call already
        // carries its own argument.
        target->addCall([call = std::move(call)](float) { call(); }, std::move(described));
    });
}

}  // namespace scenes
