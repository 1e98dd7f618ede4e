#pragma once
// Readable class names for log lines (the dispatcher names the component that failed).
#include <string>
#include <typeinfo>

namespace engine {

std::string demangle(const char* mangled);

template <class T>
std::string typeName() {
    return demangle(typeid(T).name());
}

template <class T>
std::string typeNameOf(const T& value) {
    return demangle(typeid(value).name());
}

}  // namespace engine
