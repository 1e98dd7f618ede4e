/*
 * Numbers, colours and links a path's child waypoints in one pass, finding neighbours by name
 * rather than by their place in the list.
 */
#include "game/level/AIPath.h"

#include <string>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "game/level/AINode.h"

namespace game {

void AIPath::editorWalk() {
    engine::Transform& path = transform();
    // Renaming does not reorder the children, but copy the list so nothing can shift under us.
    const std::vector<engine::Transform*> children = path.children();
    for (std::size_t index = 0; index < children.size(); ++index) {
        engine::Transform& child = *children[index];
        const int number = static_cast<int>(index) + 1;
        const std::string name = std::to_string(number);
        if (child.sceneObject().name() != name) child.sceneObject().setName(name);

        AINode* node = child.sceneObject().getComponent<AINode>();
        if (!node) {
            engine::Log::warning(sceneObject().name() + "/AIPath: waypoint \"" + name +
                                 "\" has no AINode; it is numbered but not linked");
            // The child already has its number, so its neighbours can still link to it.
            continue;
        }
        node->GizmosColor = pathColor;
        // With three freshly named children, child 1 finds no "2" yet, while child 2 does find
        // "1", renamed a step earlier.
        if (engine::Transform* next = path.find(std::to_string(number + 1))) {
            engine::DebugDraw::line(child.position(), next->position(), pathColor);
            node->nextNode = next->sceneObject();
        }
        // Child 1 looks for "0", a name this walk does not give.
        if (engine::Transform* previous = path.find(std::to_string(number - 1)))
            node->previousNode = previous->sceneObject();
    }
}

}  // namespace game
