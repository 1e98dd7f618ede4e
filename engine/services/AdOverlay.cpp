#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/services/AdWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace engine {

AdOverlay::AdOverlay(Runtime& runtime) : runtime_(&runtime) {}

void AdOverlay::build() {
    using namespace ad_widgets;
    SceneObject& root = canvasRoot(*runtime_, "AdOverlay", sortOrder);
    // The backdrop is a raycast target with no handler: it swallows every touch under it.
    SceneObject& backdrop =
        rect(*runtime_, "AdBackdrop", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1280, 720});
    backdrop.addComponent<Image>().color = {0.06f, 0.06f, 0.09f, 1};
    title_ = label(*runtime_, "AdTitleText", backdrop, {900, 80}, "", 56, Color::white());
    title_->getComponent<UiRect>()->anchoredPosition = {0, 60};
    countdown_ =
        label(*runtime_, "AdCountdownText", backdrop, {900, 60}, "", 32, {0.75f, 0.75f, 0.8f, 1});
    countdown_->getComponent<UiRect>()->anchoredPosition = {0, -20};

    // Beside the backdrop, not in it: placed against the screen's corner, not the margin's.
    SceneObject& close =
        rect(*runtime_, "AdCloseButton", root, {1, 1}, {1, 1}, {-24, -24}, {140, 64});
    close.addComponent<Image>().color = {0.85f, 0.85f, 0.88f, 1};
    close.addComponent<Button>().onClick.addCall([this] { this->close(); });
    label(*runtime_, "AdCloseButtonText", close, {140, 64}, "CLOSE", 28, {0.1f, 0.1f, 0.12f, 1});

    root_ = root;
    backdrop_ = backdrop.getComponent<UiRect>();
}

bool AdOverlay::show(const std::string& title, double endsAt, EndHandler onEnd) {
    if (showing()) return false;
    if (!root_) build();
    title_->text = title;
    endsAt_ = endsAt;
    onEnd_ = std::move(onEnd);
    layOut(runtime_->unscaledTime());
    root_->setActive(true);
    return true;
}

void AdOverlay::update(double now) {
    if (!showing()) return;
    // Lost objects (a test tearing the scene down) end the ad as if it had run its course.
    if (now >= endsAt_ || !root_ || !backdrop_ || !countdown_) {
        end(false);
        return;
    }
    layOut(now);
}

void AdOverlay::layOut(double now) {
    // A margin past every edge keeps the drawn rectangle's rounded corners off the screen.
    constexpr Vector2 margin{64, 64};  // canvas units
    if (const Canvas* canvas = root_->getComponent<Canvas>())
        backdrop_->size = canvas->size() + margin;
    const double left = std::max(0.0, endsAt_ - now);
    countdown_->text = "Ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}

void AdOverlay::close() {
    if (showing()) end(true);
}

void AdOverlay::end(bool closedEarly) {
    EndHandler handler = std::move(onEnd_);
    onEnd_ = nullptr;
    if (root_) root_->setActive(false);
    handler(closedEarly);
}

}  // namespace engine
