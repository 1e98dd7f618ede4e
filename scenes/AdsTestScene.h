#pragma once
// The ad test scene: the self-contained test ad manager and its panel of four buttons, one ad
// each. It sits after the levels, is never reached from the menu and never holds the ad
// controller (two managers would answer every mediation event twice).
//
//   "AdsManager"          the test manager (content/ads/test_ad_ids.json)
//   "AdsTestPanel"        the panel (testingads) with "showvideoaddButton",
//                         "showfullscreenaddButton", "showbanerButton", "hidebanerButton"
//   "ExitDemo"            the back key quits
//
// The panel is built here in code until panels come from content.
namespace scenes {

void assembleAdsTestScene();

}  // namespace scenes
