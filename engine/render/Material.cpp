/*
 * Stores colours in a map searched directly by string_view; setColor() looks first and builds a
 * key string just for a property not yet present.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, Color color) : name_(std::move(name)) {
    setColor(color);
}

void Material::setColor(std::string_view property, Color color) {
    auto it = colors_.find(property);
    if (it != colors_.end()) {
        it->second = color;
    } else {
        colors_.emplace(std::string(property), color);
    }
}

// Use hasColor() to tell an unset property from one set to clear.
Color Material::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color::clear();
}

bool Material::hasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

}  // namespace engine
