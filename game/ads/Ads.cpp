/*
 * Opens the promotion addresses held in links, one for each button operation. The table below
 * registers the operations under the names that bindings use.
 */
#include "game/ads/Ads.h"

#include "engine/core/Bindings.h"
#include "engine/platform/Application.h"

namespace game {

// A name here has to match the one used in scene content, so renaming an operation means changing
// both.
const engine::BindableOperations<Ads> bindings{{"PromoGameA", &Ads::PromoGameA},
                                               {"PublisherGames", &Ads::PublisherGames},
                                               {"PromoGameB", &Ads::PromoGameB},
                                               {"PromoGameC", &Ads::PromoGameC}};

Ads::~Ads() = default;

void Ads::PromoGameA() {
    engine::Application::openAddress(links.PromoGameA);
}

void Ads::PublisherGames() {
    engine::Application::openAddress(links.PublisherGames);
}

void Ads::PromoGameB() {
    engine::Application::openAddress(links.PromoGameB);
}

void Ads::PromoGameC() {
    engine::Application::openAddress(links.PromoGameC);
}

}  // namespace game
