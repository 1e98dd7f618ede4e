#pragma once
// Broadphase pair filter. Bullet's group masks are not used; a pair is kept when
//   - the layer table lets the two layers collide (a body counts with its own object's layer),
//   - at least one side can move (a dynamic body, or a trigger or kinematic body meeting one),
//   - the two sides are not both triggers, and not a body and a trigger it carries.
#include "engine/physics/internal/BulletTypes.h"
#include "engine/physics/internal/LayerTable.h"

namespace engine::physics_internal {

class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const LayerTable& table) : table_(&table) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

    static bool shouldPair(const ObjectRecord& a, const ObjectRecord& b, const LayerTable& table);

private:
    const LayerTable* table_;
};

// Layer of the object a record stands for.
int layerOf(const ObjectRecord& record);
bool isTrigger(const ObjectRecord& record);
bool isDynamicBody(const ObjectRecord& record);

}  // namespace engine::physics_internal
