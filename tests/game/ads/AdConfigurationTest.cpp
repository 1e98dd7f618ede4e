/*
 * Checks the ad configuration from files to use. The shipped and test identifier files are loaded
 * and their forms compared, then single members of a valid document are spoiled to see that
 * reading throws an error pointing at that member. A last test loads the promotion links and
 * checks which address each panel call opens.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/Ads.h"
#include "game/ads/AdsManager.h"

namespace {

using game::Ad_Ids;

TEST(Ad_Ids, TheShippedConfigurationsHaveTheIdentifierForms) {
    const auto ids = Ad_Ids::load(engine::contentPath(game::adIdsFile));
    EXPECT_EQ(ids->InterstitialAdUnitId.size(), 16u);
    EXPECT_EQ(ids->MediationSdkKey.size(), 86u);
    // rfind with position 0 can match only at the start, so a result of 0 means the link begins
    // with the prefix.
    EXPECT_EQ(ids->MoreLink.rfind("https://", 0), 0u);
    EXPECT_FALSE(ids->ShowDebugs);

    engine::Runtime rt;
    auto& manager = engine::SceneObject::create("AdsManager").addComponent<game::AdsManager>();
    manager.loadIdentifiers(engine::contentPath(game::testAdIdsFile));
    EXPECT_EQ(manager.VideoGameId.size(), 7u);
    // Guards against the test manager being given the shipped interstitial unit.
    EXPECT_NE(manager.InterstitialAdUnitId, ids->InterstitialAdUnitId);
}

// `value` is JSON text, not a plain string, so a case can spoil the type as well as the content:
// an unquoted 1234567 parses as a number and is refused although its digits are right.
struct BadIds {
    const char* member;
    const char* value;
};

class BadAdIds : public ::testing::TestWithParam<BadIds> {};

TEST_P(BadAdIds, AreRefusedNamingTheMemberAndItsForm) {
    // Every member starts out valid, so the one replaced below is the only possible cause of a
    // refusal.
    nlohmann::json doc = {{"InterstitialAdUnitId", "0123456789abcdef"},
                          {"BannerAdUnitId", "fedcba9876543210"},
                          {"VideoGameId", "1234567"},
                          {"MediationSdkKey", std::string(86, 'k')},
                          {"MoreLink", "https://store.example.com/more"},
                          {"ShowDebugs", true}};
    doc[GetParam().member] = nlohmann::json::parse(GetParam().value);
    try {
        Ad_Ids::read(engine::ContentDocument::parse(doc.dump(), "ad_ids.json").root());
        FAIL() << "accepted " << doc.dump();
    } catch (const engine::ContentError& e) {
        // The pointer is a slash followed by the member name, for example "/VideoGameId", so an
        // error raised for another member fails the test.
        EXPECT_EQ(e.pointer(), std::string("/") + GetParam().member) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BadAdIds,
                         ::testing::Values(BadIds{"InterstitialAdUnitId", R"("0123456789ABCDEF")"},
                                           BadIds{"BannerAdUnitId", R"("0123456789abcde")"},
                                           BadIds{"VideoGameId", R"("12345a7")"},
                                           BadIds{"VideoGameId", "1234567"},
                                           BadIds{"MediationSdkKey", R"("short")"},
                                           BadIds{"MoreLink", R"("http://store.example.com/more")"},
                                           BadIds{"MoreLink", R"("market://details?id=x")"}));

TEST(Ads, EachPromotionButtonOpensItsOwnStorePageAndLeavesThePanelOpen) {
    engine::Runtime rt;
    engine::SceneObject& panel = engine::SceneObject::create("Ads_Panel");
    auto& ads = panel.addComponent<game::Ads>();
    ads.Ads_Panel = panel;
    ads.links = game::PromotionLinks::load(engine::contentPath(game::promotionLinksFile));
    ads.PromoGameA();
    ads.PublisherGames();
    ads.PromoGameB();
    ads.PromoGameC();
    // The addresses are compared in call order, so two buttons with swapped links would fail even
    // though the same set of pages was opened.
    EXPECT_EQ(engine::Application::openedAddresses(),
              (std::vector<std::string>{ads.links.PromoGameA, ads.links.PublisherGames,
                                        ads.links.PromoGameB, ads.links.PromoGameC}));
    EXPECT_TRUE(panel.activeSelf());
}

}  // namespace
