// The garage's paint and window-tint swatches.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/ProgressStore.h"
#include "game/frontend/CarsSelection.h"
#include "game/frontend/CoinPurchase.h"
#include "game/frontend/DesignerList.h"
#include "game/frontend/MainMenu.h"
#include "game/progress/Progress.h"

namespace game {
namespace {

// Both palettes use this count, so each needs at least eight locks; refreshLocks throws on a
// shorter list.
constexpr int swatchCount = 8;
// The order is the mapping to swatch numbers, and so to palette entries and stored keys: "Green"
// is fourth, hence swatch 4 and normally entry 3. Reordering the names would change what existing
// bindings apply.
constexpr std::array<std::string_view, swatchCount> swatchNames = {
    "Red", "Yellow", "Magenta", "Green", "Blue", "Gray", "Black", "White"};
// Compared as text, so "08" or " 8" matches nothing.
constexpr std::array<std::string_view, swatchCount> swatchNumbers = {"1", "2", "3", "4",
                                                                     "5", "6", "7", "8"};

// The swatch number (1..8) of a name in `names`, or 0 for none: names are compared exactly.
int swatchOf(const std::array<std::string_view, swatchCount>& names, std::string_view name) {
    for (int i = 0; i < swatchCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i + 1;
    }
    return 0;
}

}  // namespace

// The result holds references to this component's lists, not copies, so use it within the call and
// do not keep it. The values follow the member order of Palette.
CarsSelection::Palette CarsSelection::paint() {
    return {renderColr, CarsColor, LockButton, unlock_Price, keys::ColorPrefix, true, "paint"};
}

CarsSelection::Palette CarsSelection::tint() {
    return {glassColor, glassColor_, LockButtons, _unlock_price, keys::GlassColorPrefix,
            false,      "tint"};
}

// An unknown name gives 0, which counts as false, so the call does nothing and reports no error.
void CarsSelection::changeColor(const std::string& _color) {
    if (const int swatch = swatchOf(swatchNames, _color)) applySwatch(paint(), swatch);
}

void CarsSelection::changeGlassColor(const std::string& _color) {
    if (const int swatch = swatchOf(swatchNames, _color)) applySwatch(tint(), swatch);
}

void CarsSelection::unlock_CarsColor(const std::string& BtnNumber) {
    if (const int swatch = swatchOf(swatchNumbers, BtnNumber)) buySwatch(paint(), swatch);
}

void CarsSelection::unlock_glassColor(const std::string& BtnNumber) {
    if (const int swatch = swatchOf(swatchNumbers, BtnNumber)) buySwatch(tint(), swatch);
}

void CarsSelection::Colors_unlockButton() {
    refreshLocks(paint());
}

void CarsSelection::GalssColor_unlockButton() {
    refreshLocks(tint());
}

// Recolours the shown car by changing its material in place, which is why cars must not share one.
// A missing material throws before anything is changed or stored.
void CarsSelection::applySwatch(const Palette& palette, int swatch) {
    const std::string list = std::string("CarsSelection ") + palette.what;
    engine::MeshRenderer& renderer = *listItem(palette.renderers, CurrentCar, list + " renderers");
    const std::shared_ptr<engine::Material>& material = renderer.sharedMaterial();
    if (!material)
        throw std::logic_error(list + ": the renderer of car " + std::to_string(CurrentCar) +
                               " has no material");
    // With colorIndex 3, paint swatch 1 uses entry 3 of the paint palette, while tint swatch 1
    // uses entry 0. Any other swatch uses its number less one, so swatch 5 uses entry 4.
    const int entry = swatch == 1 && palette.firstFollowsCar ? colorIndex : swatch - 1;
    material->setColor(engine::Material::colorProperty,
                       listItem(palette.colors, entry, list + " colours"));
    // Paint and tint both record the swatch applied last; nothing reads it back.
    engine::ProgressStore::current().setInt(keys::ColorChange, swatch);
}

// Sets every overlay from the store, whatever it showed before. Keys count from 1 and the lists
// from 0, so swatch 8 has the key ending in 8 and lock entry 7.
void CarsSelection::refreshLocks(const Palette& palette) {
    for (int swatch = 1; swatch <= swatchCount; ++swatch) {
        const bool unlocked = isUnlockedByValue(keys::indexedKey(palette.keyPrefix, swatch));
        listItem(palette.locks, swatch - 1, std::string("CarsSelection ") + palette.what + " locks")
            ->setActive(!unlocked);
    }
}

// Price and key are taken from the same swatch number: swatch 3 costs entry 2 of the prices. A
// price missing from the list throws before any coins are taken.
void CarsSelection::buySwatch(const Palette& palette, int swatch) {
    const std::string list = std::string("CarsSelection ") + palette.what;
    const float price = static_cast<float>(listItem(palette.prices, swatch - 1, list + " prices"));
    const std::string key = keys::indexedKey(palette.keyPrefix, swatch);
    if (buyWithCoins(price, isUnlockedByValue(key), key) == Purchase::Bought)
        listItem(palette.locks, swatch - 1, list + " locks")->setActive(false);
    // Runs after every outcome, so an overlay left on a swatch that is already owned disappears
    // when pressed.
    refreshLocks(palette);
    MainMenu::instance->ChangeTotalScore();
}

}  // namespace game
