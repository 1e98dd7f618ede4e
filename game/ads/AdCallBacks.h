#pragma once
// The ad facade of a scene: what game code and scene buttons call. Each operation forwards to
// the ad controller and then, when the configuration's ShowDebugs is set, writes one green
// "Calling :-" line. With no controller in the run, a call logs a warning and does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AdsController;

class AdCallBacks : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~AdCallBacks() override;

    static inline engine::Ref<AdCallBacks> GlobalRefrence;

    // The scene's facade, or the first one in the loaded scenes; nullptr when there is none.
    static AdCallBacks* Instance();

    void ShowBanner();
    void HideBanner();
    void ShowFullscreenAd();
    void ShowVideo();
    void ShowRewardedVideo();
    // Erases every key of the progress store: all progress and settings. Bound to no control
    // in shipped content.
    void ResetStatus();

private:
    template <class Call>
    void forward(const char* label, Call call);
};

}  // namespace game
