#pragma once
// The ad test scene: the self-contained test ad manager and its panel of four buttons, one ad
// each. It sits after the levels, is never reached from the menu and never holds the ad
// controller (two managers would answer every mediation event twice).
//
//   "AdsManager"          the test manager (content/ads/test_ad_ids.json)
//   "AdsTestPanel"        the panel (content/ui/ads_test.json) with testingads on it and
//                         "showvideoaddButton", "showfullscreenaddButton", "showbanerButton",
//                         "hidebanerButton"
//   "ExitDemo"            the back key quits
#include <string_view>

namespace scenes {

inline constexpr std::string_view adsTestPanelFile = "ui/ads_test.json";

// A bad identifier or panel file is a ContentError.
void assembleAdsTestScene();

}  // namespace scenes
