/*
 * Passes the four test-button presses on to the ad manager through one helper, which looks the
 * manager up again at every press, so nothing here keeps a pointer to it between presses.
 */
#include "game/ads/testingads.h"

#include <string>

#include "engine/core/Bindings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ForwardCall.h"

namespace game {
namespace {

// Takes the action as a lambda on the manager and builds a label such as "testingads.showbaner"
// for the forwarding call.
template <class Call>
void withManager(const char* operation, Call call) {
    forwardCall(AdsManager::Instance(), std::string("testingads.") + operation, "AdsManager", call);
}

}  // namespace

// Content binds by these strings, so their spelling must stay as it is.
const engine::BindableOperations<testingads> bindings{
    {"showvideoadd", &testingads::showvideoadd},
    {"showfullscreenadd", &testingads::showfullscreenadd},
    {"showbaner", &testingads::showbaner},
    {"hidebaner", &testingads::hidebaner}};

testingads::~testingads() = default;

void testingads::showvideoadd() {
    withManager("showvideoadd", [](AdsManager& m) { m.ShowVideoAds(); });
}

void testingads::showfullscreenadd() {
    withManager("showfullscreenadd", [](AdsManager& m) { m.ShowFullscreenAd(); });
}

void testingads::showbaner() {
    withManager("showbaner", [](AdsManager& m) { m.ShowBanner(); });
}

void testingads::hidebaner() {
    withManager("hidebaner", [](AdsManager& m) { m.HideBanner(); });
}

}  // namespace game
