/*
 * Keeps the banner's objects in step with its settings. The colour and position live in this
 * object as well as in the scene, so build() can make the strip again if its objects were lost.
 */
#include "engine/services/BannerStrip.h"

#include "engine/core/Runtime.h"
#include "engine/services/AdWidgets.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace engine {

BannerStrip::BannerStrip(Runtime& runtime, BannerPosition position)
    : runtime_(&runtime), position_(position) {
    build();
}

BannerStrip::~BannerStrip() {
    if (root_) runtime_->destroy(*root_);
}

void BannerStrip::build() {
    using namespace ad_widgets;
    SceneObject& root = canvasRoot(*runtime_, "AdBanner", sortOrder);
    const bool top = position_ == BannerPosition::TopCenter;
    // Anchor and pivot share the same edge, so the strip lies flush with it: y is 1 for both at
    // the top, 0 at the bottom.
    SceneObject& strip = rect(*runtime_, "AdBannerStrip", root, {0.5f, top ? 1.0f : 0.0f},
                              {0.5f, top ? 1.0f : 0.0f}, {}, size);
    strip_ = strip.addComponent<Image>();
    strip_->color = background_;
    label(*runtime_, "AdBannerText", strip, size, "Advertisement", 24, {0.6f, 0.6f, 0.65f, 1});
    root_ = root;
}

void BannerStrip::setBackgroundColor(Color color) {
    background_ = color;
    if (strip_) strip_->color = color;
}

void BannerStrip::setVisible(bool visible) {
    // A rebuilt banner comes back in the last colour set.
    if (!root_) build();
    root_->setActive(visible);
}

bool BannerStrip::visible() const {
    return root_ && root_->activeSelf();
}

}  // namespace engine
