#pragma once
// A text label: the string a UI widget shows. Stands in until the engine's UI widgets arrive,
// which will take this name and field over.
#include <string>

#include "engine/core/Component.h"

namespace game {

class TextLabel : public engine::Component {
public:
    std::string text;
};

}  // namespace game
