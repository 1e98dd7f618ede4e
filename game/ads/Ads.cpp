#include "game/ads/Ads.h"

#include "engine/platform/Application.h"

namespace game {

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
