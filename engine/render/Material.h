#pragma once
// How a surface is drawn: named colour properties, the main one being "_Color". Materials are
// held through std::shared_ptr and shared by the renderers that use them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Color.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view colorProperty = "_Color";

    explicit Material(std::string name = "Material", Color color = Color::white());

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Color color() const { return getColor(colorProperty); }
    void setColor(Color color) { setColor(colorProperty, color); }
    void setColor(std::string_view property, Color color);
    // A property never set reads as transparent black.
    Color getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

    // Lighting beyond the colour.
    float specular = 0;         // 0..1, strength of the sun's highlight (paint, glass, chrome)
    float shininess = 48;       // highlight exponent: higher is tighter
    float emission = 0;         // 0..1, share of the colour shown unlit (lamps)
    bool groundDetail = false;  // the tiled asphalt grain laid over it along the world's x, z

private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
