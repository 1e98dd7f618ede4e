#pragma once
// The widget type a panel file gave an object ("button", "pedal", ...), kept for listings and
// tools; nothing in the frame reads it.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class WidgetKind : public Component {
public:
    std::string kind;
};

}  // namespace engine
