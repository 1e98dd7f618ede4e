#pragma once
// The start scene, build index 0: the main menu with settings, the garage with its showroom,
// customisation, level selection and the overlays, assembled from content:
//
//   content/ui/start_*.json        the panels (StartPanels.h; their widgets: docs/widgets.md)
//   content/cars/car00 … car10     the roster's cars in garage order (CarAssembler.h)
//   content/garage/palette.json    the paint and tint colours (GaragePalette.h)
//   content/economy.json           the prices
//   content/ads/ad_ids.json        the ad controller's configuration
//
// Each component sits on an object of its own, active from the start, so everything that must
// start at launch does: "AdsController" (the run's one ad controller: the first survives every
// load, a later one removes its object), "InitializeAds", "ExitDemo" (the back key quits),
// "AdCallBacks" (the scene's ad facade), "CalibrationSettings" (the steering feel of the
// settings; its SteeringPreview sits on the "SteeringPreview" widget, which takes the finger),
// "MainMenu" (with its click source), "CarsSelection",
// "LevelsSelection", "Sound", "Music" (with the music source), "PlayClip" (with its source),
// "ShareGameLink", "WheelsChange", "ControlsAssigning" and "MenuBanner" (the banner while
// MainMenu_ is open). The showroom (Showroom.h) holds the cars "Cars0" …, the paint booth
// "garagecuztomize" and the orbit camera.
//
// The components' designer fields are the widgets named after them (MainMenu_, Garage,
// TotalScore_MainMenu, sensitivity, Play_Button, LockButton0 …, PropertiesPanel0 …,
// LevelsPanel0 …, SoundOn, MusicOff, copiedNotice …). Where two fields share a name the widgets
// differ: the garage's purchaseButton is CarPurchaseButton and level selection's
// LevelPurchaseButton; level selection's NextButton and PrevButton are NextLevelButton and
// PrevLevelButton. The scene fills what comes from content: each property panel's name and rows
// from its car file, the swatches' colours from the palette, the swatch, car and level prices.
namespace scenes {

// Builds the scene in the current runtime. Bad content throws its engine::ContentError
// (naming the file and the value) and builds nothing.
void assembleStartScene();

// The engine quality level the menu applies and stores on a first start (see
// MainMenu::firstRunQualityLevel): 0, the lowest, unless the window measured that the machine
// affords more before the start scene was built. Kept for the whole process.
void setFirstRunQualityLevel(int level);
int firstRunQualityLevel();

}  // namespace scenes
