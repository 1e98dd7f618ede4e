#include "game/ads/testingads.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"

namespace game {
namespace {

template <class Call>
void withManager(const char* operation, Call call) {
    if (AdsManager* manager = AdsManager::Instance()) {
        call(*manager);
    } else {
        engine::Log::warning(std::string("testingads.") + operation +
                             ": there is no AdsManager in this run; nothing done");
    }
}

}  // namespace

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
