/*
 * Compares the scorer's total with the whole points last seen and turns a rise into a timed label
 * animation. age_ carries the state: negative means hidden, otherwise it drives first the size and
 * then the alpha.
 */
#include "game/level/BankedPointsPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "game/level/DriftManager.h"

namespace game {

void BankedPointsPopup::onCreate() {
    if (!label) label = getComponent<engine::TextLabel>();
}

void BankedPointsPopup::onStart() {
    // Saved because the animation overwrites both on the label.
    fontSize_ = label->fontSize;
    color_ = label->color;
    bankedWhole_ = scorer ? std::floor(scorer->totalDriftScore) : 0;
    label->sceneObject().setActive(false);
}

void BankedPointsPopup::onLateUpdate() {
    if (!scorer) return;
    const float whole = std::floor(scorer->totalDriftScore);
    // The finite check also protects the cast below, which is undefined for infinity or NaN.
    if (std::isfinite(whole) && whole >= bankedWhole_ + 1) {
        // Appended rather than "+" + …: GCC 12 warns falsely (-Wrestrict) on that form.
        label->text =
            std::string("+").append(std::to_string(static_cast<long long>(whole - bankedWhole_)));
        label->sceneObject().setActive(true);
        age_ = 0;
    } else if (age_ >= 0) {
        age_ += engine::Time::deltaTime();
    }
    // The baseline follows the total down too: after a reset from 500 to 0, a drift of 120 shows
    // "+120".
    bankedWhole_ = std::isfinite(whole) ? whole : bankedWhole_;
    if (age_ < 0) return;
    if (age_ >= popSeconds + holdSeconds + fadeSeconds) {
        label->sceneObject().setActive(false);
        age_ = -1;
        return;
    }
    // With the defaults, an age of 0.075 s gives shrink 0.5 and a scale of 1.3.
    const float shrink = std::clamp(age_ / popSeconds, 0.0f, 1.0f);
    label->fontSize = fontSize_ * (popScale + (1 - popScale) * shrink);
    const float fade = std::clamp((age_ - popSeconds - holdSeconds) / fadeSeconds, 0.0f, 1.0f);
    label->color = {color_.r, color_.g, color_.b, color_.a * (1 - fade)};
}

}  // namespace game
