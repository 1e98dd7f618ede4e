#pragma once
// The garage: browses the showroom cars one at a time with their property panels, buys locked
// cars with coins and chooses the car the level spawns ("CurrentCar"). It also paints the shown
// car's body and tints its windows from two palettes of eight swatches that are bought once
// (CarsSelectionPaint.cpp).
//
// Lists that belong together are parallel and indexed by the roster index: Cars, renderColr,
// glassColor, purchaseAmount, orignalColor. Each car has its own body and glass materials, so
// painting one car never paints another.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/StoredIndex.h"

namespace game {

class CarsSelection : public engine::Behaviour {
public:
    static engine::Ref<CarsSelection> instance;  // set at start

    engine::Ref<engine::SceneObject> Customize_Button;          // shown for an owned car
    engine::Ref<engine::SceneObject> Play_Button;               // shown for an owned car
    engine::Ref<engine::SceneObject> NextButton, PrevButton;    // never switched by the code
    std::vector<engine::Ref<engine::SceneObject>> Cars;         // the showroom cars
    std::vector<engine::Ref<engine::MeshRenderer>> renderColr;  // body renderer per car
    std::vector<engine::Color> CarsColor;                       // paint palette
    std::vector<engine::Ref<engine::SceneObject>> LockButton;   // paint lock n at n − 1
    std::vector<int> unlock_Price;                              // coins, paint swatch n at n − 1
    std::vector<engine::Ref<engine::MeshRenderer>> glassColor;  // window renderer per car
    std::vector<engine::Color> glassColor_;                     // tint palette
    std::vector<engine::Ref<engine::SceneObject>> LockButtons;  // tint lock n at n − 1
    std::vector<int> _unlock_price;                             // coins, tint swatch n at n − 1
    std::vector<engine::Ref<engine::SceneObject>> PropertiesPanel;  // one shown at a time
    engine::Ref<engine::SceneObject> purchaseButton;                // shown for a locked car
    engine::Ref<engine::TextLabel> Totalamount;                     // price of a locked car
    std::vector<int> purchaseAmount;                                // coins, per car
    std::vector<engine::Color> orignalColor;                        // each car's own body colour
    engine::Ref<engine::Image> BtnColor_;  // paint swatch 1 shows the car's own colour

    void onStart() override;

    // Bound to the garage's controls.
    void NextCar();
    void PreviousCar();
    void CarSelection();  // choose the shown car
    void UnlockCars();    // buy the shown car
    void Save();          // also the menu's "Back": closes the customisation panels

    // Bound to the customisation screen's swatches ("Red" … "White") and their lock overlays
    // ("1" … "8"); a locked swatch's overlay is the control that buys it.
    void changeColor(const std::string& _color);
    void changeGlassColor(const std::string& _color);
    void unlock_CarsColor(const std::string& BtnNumber);
    void unlock_glassColor(const std::string& BtnNumber);
    void Colors_unlockButton();
    void GalssColor_unlockButton();

    int shownCar() const { return CurrentCar; }
    int shownPanel() const { return CurrentPanel; }

private:
    // What a paint and a tint swatch differ in.
    struct Palette {
        std::vector<engine::Ref<engine::MeshRenderer>>& renderers;
        std::vector<engine::Color>& colors;
        std::vector<engine::Ref<engine::SceneObject>>& locks;
        std::vector<int>& prices;
        std::string_view keyPrefix;  // + swatch number: unlocked when 1
        bool firstFollowsCar;        // swatch 1 applies the car's own palette entry
        const char* what;            // "paint" or "tint", for errors
    };
    Palette paint();
    Palette tint();
    void applySwatch(const Palette& palette, int swatch);
    void refreshLocks(const Palette& palette);
    void buySwatch(const Palette& palette, int swatch);

    void UnlockCar();  // the buttons of the shown car
    void browse(int step);
    void showPrice();

    int CurrentCar = 0;    // roster index of the shown car
    int CurrentPanel = 0;  // shown property panel
    int colorIndex = 0;    // into orignalColor, moved with the car
    StoredIndex storedCar{keys::CurrentCar, "CarsSelection"};
    StoredIndex storedPanel{keys::Propertiespanel, "CarsSelection"};
};

}  // namespace game
