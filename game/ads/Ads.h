#pragma once
// The cross-promotion panel: four buttons that open store pages of the publisher's games.
// Opening an address does nothing else: the panel stays open and nothing is counted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/PromotionLinks.h"

namespace game {

class Ads : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~Ads() override;

    engine::Ref<engine::SceneObject> Ads_Panel;  // designer-set; no code uses it
    PromotionLinks links;                        // settings

    void PromoGameA();
    void PublisherGames();
    void PromoGameB();
    void PromoGameC();
};

}  // namespace game
