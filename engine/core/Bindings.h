#pragma once
// The catalogue of operations that content may bind to by name, keyed by component type name.
// A component type lists its bindable operations once, next to its own code:
//
//   const engine::BindableOperations<Vexa_MobileButtons> bindings{
//       {"ChangeCamera", &Vexa_MobileButtons::ChangeCamera},
//       {"SetMobileController", &Vexa_MobileButtons::SetMobileController}};
//
// An operation takes no argument or one string, int, float or bool, which the catalogue reads
// from the operation's own signature. Loaders look operations up here to check a binding when
// the file is read and to call it when the bound event fires.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeName.h"

namespace engine {

enum class BindingArgType { None, String, Int, Float, Bool };
using BindingArg = std::variant<std::monostate, std::string, int, float, bool>;

// "no argument", "a string", "an int", "a float", "a bool".
std::string describe(BindingArgType type);

class Bindings {
public:
    using Invoke = std::function<void(Component&, const BindingArg&)>;

    struct Operation {
        std::string name;
        BindingArgType argType = BindingArgType::None;
        Invoke invoke;  // the component must be of the operation's type
    };

    struct ComponentType {
        std::string name;
        // The first live component of this type on an object, or nullptr.
        std::function<Component*(const SceneObject&)> findOn;
        std::vector<Operation> operations;

        const Operation* operation(std::string_view operationName) const;
        // "ChangeCamera, SetMobileController, ..." for error messages.
        std::string operationList() const;
    };

    static const ComponentType* find(std::string_view typeName);
    // Every registered type name, sorted, for error messages.
    static std::string typeList();

    // Adds operations to a type, creating its entry on first use. A second operation of the
    // same name on one type is a programming error (std::logic_error).
    static void add(std::string typeName, std::function<Component*(const SceneObject&)> findOn,
                    std::vector<Operation> operations);
};

// One bindable operation of component type T, with its argument type taken from the member
// function it calls.
template <class T>
struct BindableOperation {
    Bindings::Operation operation;

    BindableOperation(std::string name, void (T::*call)())
        : operation{std::move(name), BindingArgType::None,
                    [call](Component& c, const BindingArg&) { (static_cast<T&>(c).*call)(); }} {}
    BindableOperation(std::string name, void (T::*call)(const std::string&))
        : operation{std::move(name), BindingArgType::String,
                    [call](Component& c, const BindingArg& arg) {
                        (static_cast<T&>(c).*call)(std::get<std::string>(arg));
                    }} {}
    BindableOperation(std::string name, void (T::*call)(int))
        : operation{std::move(name), BindingArgType::Int,
                    [call](Component& c, const BindingArg& arg) {
                        (static_cast<T&>(c).*call)(std::get<int>(arg));
                    }} {}
    BindableOperation(std::string name, void (T::*call)(float))
        : operation{std::move(name), BindingArgType::Float,
                    [call](Component& c, const BindingArg& arg) {
                        (static_cast<T&>(c).*call)(std::get<float>(arg));
                    }} {}
    BindableOperation(std::string name, void (T::*call)(bool))
        : operation{std::move(name), BindingArgType::Bool,
                    [call](Component& c, const BindingArg& arg) {
                        (static_cast<T&>(c).*call)(std::get<bool>(arg));
                    }} {}
};

// Registers T's operations under T's class name when the program starts. Define one at
// namespace scope in the .cpp that defines T's members, so it is linked whenever T is.
template <class T>
class BindableOperations {
public:
    BindableOperations(std::initializer_list<BindableOperation<T>> operations) {
        std::vector<Bindings::Operation> list;
        for (const BindableOperation<T>& op : operations) list.push_back(op.operation);
        Bindings::add(
            typeName<T>(), [](const SceneObject& o) -> Component* { return o.getComponent<T>(); },
            std::move(list));
    }
};

}  // namespace engine
