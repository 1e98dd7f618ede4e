#pragma once
// The start scene, build index 0. Until the menu arrives it holds the boot objects only, each
// on an object of its own:
//   "AdsController"  the ad controller (content/ads/ad_ids.json); the first one of the run
//                    survives every scene load, a later one removes its own object
//   "InitializeAds"  the boot script
//   "ExitDemo"       the back key (escape) quits
namespace scenes {

// Builds the scene in the current runtime; a bad ad configuration is a ContentError.
void assembleStartScene();

}  // namespace scenes
