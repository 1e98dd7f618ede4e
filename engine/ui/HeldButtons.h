#pragma once
// The buttons of a runtime that a pointer holds now, kept by the buttons themselves, so a
// finger sliding onto a pedal finds the one it slid from without searching every component of
// the scene (a search that cost a third of a driven level's frame).
#include <vector>

#include "engine/core/RuntimeService.h"

namespace engine {

class Button;
class Runtime;

class HeldButtons : public RuntimeService {
public:
    explicit HeldButtons(Runtime& /*runtime*/) {}

    void add(Button& button);
    void remove(const Button& button);
    // In the order they came to be held.
    const std::vector<Button*>& buttons() const { return buttons_; }

private:
    std::vector<Button*> buttons_;
};

}  // namespace engine
