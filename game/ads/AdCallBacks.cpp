/*
 * Passes ad requests on to the run's ad controller. The five show and hide operations each give
 * their label and a small lambda to forward, which looks the controller up afresh, makes the call
 * and may log it. ResetStatus stands apart: it goes straight to the progress store and needs no
 * controller.
 */
#include "game/ads/AdCallBacks.h"

#include <string>

#include "engine/core/Bindings.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "game/ads/AdsController.h"
#include "game/ads/ForwardCall.h"

namespace game {

// Scene buttons and panel events call the facade by name.
const engine::BindableOperations<AdCallBacks> bindings{
    {"ShowBanner", &AdCallBacks::ShowBanner},
    {"HideBanner", &AdCallBacks::HideBanner},
    {"ShowFullscreenAd", &AdCallBacks::ShowFullscreenAd},
    {"ShowVideo", &AdCallBacks::ShowVideo},
    {"ShowRewardedVideo", &AdCallBacks::ShowRewardedVideo},
    {"ResetStatus", &AdCallBacks::ResetStatus}};

AdCallBacks::~AdCallBacks() = default;

// The cached reference is tried first, so the scene search runs only when no live facade is held.
// Without a current runtime there is nothing to search, and the result is nullptr.
AdCallBacks* AdCallBacks::Instance() {
    if (AdCallBacks* live = GlobalRefrence.tryGet()) return live;
    if (!engine::Runtime::hasCurrent()) return nullptr;
    GlobalRefrence = engine::Runtime::current().findObjectOfType<AdCallBacks>();
    return GlobalRefrence.tryGet();
}

// The label serves both messages: "ShowVideo" gives a warning that begins "AdCallBacks.ShowVideo"
// and a debug line that ends in "ShowVideo".
template <class Call>
void AdCallBacks::forward(const char* label, Call call) {
    if (!forwardCall(AdsController::Instance(), std::string("AdCallBacks.") + label,
                     "AdsController", call))
        return;
    // The flag is read after the call, through the controller as it is then.
    if (AdsController* after = AdsController::Instance(); after && after->ids().ShowDebugs)
        engine::Log::debug(std::string("<color=green>Calling :- ") + label + "</color>");
}

void AdCallBacks::ShowBanner() {
    forward("ShowBanner", [](AdsController& c) { c.ShowBanner(); });
}

void AdCallBacks::HideBanner() {
    forward("HideBanner", [](AdsController& c) { c.HideBanner(); });
}

void AdCallBacks::ShowFullscreenAd() {
    forward("ShowFullscreenAd", [](AdsController& c) { c.ShowFullscreenAd(); });
}

void AdCallBacks::ShowVideo() {
    forward("ShowVideo", [](AdsController& c) { c.ShowVideo(); });
}

void AdCallBacks::ShowRewardedVideo() {
    forward("ShowRewardedVideo", [](AdsController& c) { c.ShowRewardedVideo(); });
}

void AdCallBacks::ResetStatus() {
    engine::ProgressStore::current().deleteAll();
}

}  // namespace game
