/*
 * Reads the four addresses from one content document through a shared helper and returns them by
 * value, so a load that throws hands back no half-filled set. The root's member names are checked
 * before the first address is read.
 */
#include "game/ads/PromotionLinks.h"

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "game/ads/AdIdentifierForms.h"

namespace game {

PromotionLinks PromotionLinks::load(const std::filesystem::path& file) {
    const engine::ContentNode root = engine::ContentDocument::load(file).root();
    root.allowOnly({"PromoGameA", "PublisherGames", "PromoGameB", "PromoGameC"});
    PromotionLinks links;
    links.PromoGameA = ad_forms::storeAddress(root, "PromoGameA");
    links.PublisherGames = ad_forms::storeAddress(root, "PublisherGames");
    links.PromoGameB = ad_forms::storeAddress(root, "PromoGameB");
    links.PromoGameC = ad_forms::storeAddress(root, "PromoGameC");
    return links;
}

}  // namespace game
