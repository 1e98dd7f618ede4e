#include "game/frontend/MenuBanner.h"

#include "game/ads/AdCallBacks.h"
#include "game/ads/AdsController.h"

namespace game {

void MenuBanner::onUpdate() {
    const bool open = panel->activeInHierarchy();
    if (open == shown_) return;
    const AdsController* ads = AdsController::Instance();
    if (open && !(ads && ads->bannerCreated())) return;  // not made yet: ask again next frame
    show(open);
}

void MenuBanner::onDisable() {
    // Leaving the scene: a level hides it too, but nothing else should show it meanwhile.
    if (shown_) show(false);
}

void MenuBanner::show(bool shown) {
    shown_ = shown;
    AdCallBacks* facade = AdCallBacks::Instance();
    if (!facade) return;
    if (shown) {
        facade->ShowBanner();
    } else {
        facade->HideBanner();
    }
}

}  // namespace game
