#pragma once
// Draws the mesh of the scene object's MeshFilter with a material while enabled. The material
// is shared, never copied per renderer: recolouring it recolours every renderer that uses it,
// in every scene, for the rest of the run.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // A cheap shadow shape: drawn only while the quality level has shadows on.
    bool shadow = false;

private:
    std::shared_ptr<Material> material_;
};

}  // namespace engine
