/*
 * Keeps non-owning button pointers, each at most once and in the order they were added; removing a
 * button not held does nothing.
 */
#include "engine/ui/HeldButtons.h"

#include <algorithm>

namespace engine {

void HeldButtons::add(Button& button) {
    if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end())
        buttons_.push_back(&button);
}

void HeldButtons::remove(const Button& button) {
    const auto it = std::find(buttons_.begin(), buttons_.end(), &button);
    if (it != buttons_.end()) buttons_.erase(it);
}

}  // namespace engine
