/*
 * Keeps one process-wide map from type name to a component type's operations, filled through add
 * and read by name through find and operation. Lookups hand out pointers into the map rather than
 * copies. Map entries keep their address while others are added, but an Operation pointer can
 * dangle once add grows that type's vector.
 */
#include "engine/core/Bindings.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace engine {
namespace {

// Made on first use: registrations run during static initialisation, in any order.
std::map<std::string, Bindings::ComponentType, std::less<>>& catalogue() {
    static std::map<std::string, Bindings::ComponentType, std::less<>> types;
    return types;
}

}  // namespace

std::string describe(BindingArgType type) {
    switch (type) {
        case BindingArgType::None:
            return "no argument";
        case BindingArgType::String:
            return "a string";
        case BindingArgType::Int:
            return "an int";
        case BindingArgType::Float:
            return "a float";
        case BindingArgType::Bool:
            return "a bool";
    }
    // Reached only by a value outside the enumerators.
    return "an argument";
}

const Bindings::Operation* Bindings::ComponentType::operation(
    std::string_view operationName) const {
    for (const Operation& op : operations) {
        if (op.name == operationName) return &op;
    }
    return nullptr;
}

std::string Bindings::ComponentType::operationList() const {
    std::vector<std::string> names;
    for (const Operation& op : operations) names.push_back(op.name);
    // Sorts copies of the names; the operations themselves keep their registration order.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return list;
}

const Bindings::ComponentType* Bindings::find(std::string_view typeName) {
    const auto& types = catalogue();
    // The map's std::less<> compares a string_view directly, without building a string.
    auto it = types.find(typeName);
    return it == types.end() ? nullptr : &it->second;
}

std::string Bindings::typeList() {
    std::string list;
    for (const auto& [name, type] : catalogue()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

void Bindings::add(std::string typeName, std::function<Component*(const SceneObject&)> findOn,
                   std::vector<Operation> operations) {
    ComponentType& type = catalogue()[typeName];
    // The first registration's findOn is kept; later ones for the same type just add operations.
    if (type.name.empty()) {
        type.name = typeName;
        type.findOn = std::move(findOn);
    }
    for (Operation& op : operations) {
        // Each operation is checked against those already moved in, so a repeat within one list is
        // caught too.
        if (type.operation(op.name)) {
            throw std::logic_error("the operation " + typeName + "." + op.name +
                                   " is registered twice");
        }
        type.operations.push_back(std::move(op));
    }
}

}  // namespace engine
