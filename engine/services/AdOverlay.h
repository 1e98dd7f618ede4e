#pragma once
// The full-screen ad: a top canvas with an opaque backdrop that takes every touch, a title, a
// countdown in whole seconds of unscaled time and a close control. One ad shows at a time.
// Its objects survive scene loads; they are built on the first show and switched off between
// ads. The same overlay serves windowed and headless runs, so both take the touches alike.
//
// Object names (tests and scenario files tap them): "AdOverlay", "AdBackdrop", "AdTitleText",
// "AdCountdownText", "AdCloseButton".
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Runtime;
class TextLabel;
class UiRect;

class AdOverlay {
public:
    // Told once when the ad ends: closedEarly is true when the close control ended it.
    using EndHandler = std::function<void(bool closedEarly)>;

    static constexpr int sortOrder = 30000;  // above every game canvas

    explicit AdOverlay(Runtime& runtime);

    // Shows an ad until `endsAt` (unscaled s). False, and nothing shown, while another shows.
    bool show(const std::string& title, double endsAt, EndHandler onEnd);
    bool showing() const { return static_cast<bool>(onEnd_); }
    // Keeps the countdown and the backdrop's size current; ends the ad once `now` reaches its
    // end.
    void update(double now);
    // The close control: ends the ad early.
    void close();

private:
    void build();
    void layOut(double now);
    void end(bool closedEarly);

    Runtime* runtime_;
    Ref<SceneObject> root_;
    Ref<UiRect> backdrop_;
    Ref<TextLabel> title_;
    Ref<TextLabel> countdown_;
    double endsAt_ = 0;  // unscaled s
    EndHandler onEnd_;
};

}  // namespace engine
