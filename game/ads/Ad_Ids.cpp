/*
 * Turns the ad configuration file into one read-only object. load parses the document and passes
 * its root to read, which checks the member names first and then each value's form; a failure
 * throws, so no half-filled configuration gets out.
 */
#include "game/ads/Ad_Ids.h"

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "game/ads/AdIdentifierForms.h"

namespace game {

Ad_Ids Ad_Ids::read(const engine::ContentNode& root) {
    root.allowOnly({"InterstitialAdUnitId", "BannerAdUnitId", "VideoGameId", "MediationSdkKey",
                    "MoreLink", "ShowDebugs"});
    Ad_Ids ids;
    ids.InterstitialAdUnitId = ad_forms::adUnitId(root, "InterstitialAdUnitId");
    ids.BannerAdUnitId = ad_forms::adUnitId(root, "BannerAdUnitId");
    ids.VideoGameId = ad_forms::videoGameId(root, "VideoGameId");
    ids.MediationSdkKey = ad_forms::sdkKey(root, "MediationSdkKey");
    ids.MoreLink = ad_forms::storeAddress(root, "MoreLink");
    // The debug flag may be left out and is then false.
    ids.ShowDebugs = root.boolean("ShowDebugs", false);
    return ids;
}

std::shared_ptr<const Ad_Ids> Ad_Ids::load(const std::filesystem::path& file) {
    return std::make_shared<const Ad_Ids>(read(engine::ContentDocument::load(file).root()));
}

}  // namespace game
