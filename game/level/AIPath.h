#pragma once
// A chain of waypoints: the children of this object, in hierarchy order, each with an AINode.
// There is no level editor, so its walk is a function that level assemblers and tools call:
// it numbers the children from 1, links each to the children named one above and one below
// and draws the chain through the debug draw.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class AIPath : public engine::Behaviour {
public:
    engine::Color pathColor{1, 0.5f, 0, 1};

    // Renames child i (from 1) to "i" and points its node at the children then named i + 1
    // and i − 1, drawing a line to the next one. A neighbour renamed later in the same walk
    // is linked on the next walk, so a path with fresh names needs two. A link whose
    // neighbour is missing keeps what it held.
    void editorWalk();
};

}  // namespace game
