#pragma once
// Share, rate and store-link buttons. Addresses are settings: a store-page prefix to which an
// app's package identifier is appended gives that app's page in the app store.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class ShareGameLink : public engine::Behaviour {
public:
    // Settings.
    std::string storePagePrefix = "https://sideslip.example/store/app/";
    std::string packageIdentifier = "com.sideslip.game";  // this app's
    // Shown for noticeSeconds after a desktop share put the link on the clipboard (optional).
    engine::Ref<engine::SceneObject> copiedNotice;
    double noticeSeconds = 2;  // s

    void onCreate() override;

    // Bound to controls.
    void Share();   // the system's share sheet on a phone, the clipboard on a desktop
    void RateUs();  // this app's store page
    void More();    // the more-games page: the ad configuration's MoreLink
    // The store page of the app whose package identifier is `link`.
    void CustomLink(const std::string& link);

private:
    std::string subject;
    std::string ShareMessage;
};

}  // namespace game
