/*
 * Checks what the link actions hand to the platform, by calling ShareGameLink directly and reading
 * back the share requests, clipboard text and opened addresses from Application. Tests on the
 * Links fixture begin with build(), which picks phone or desktop and sets the links and notice
 * pointers, null until then. The last test needs none of this and runs the Test component in a
 * runtime of its own.
 */
#include "game/frontend/ShareGameLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/AdsController.h"
#include "game/frontend/Test.h"

namespace {

using engine::Application;
using engine::Log;
using engine::LogLevel;
using engine::SceneObject;

class Links : public ::testing::Test {
protected:
    // The closing Log::clear() drops messages from assembly and the first frame, so the tests
    // count only what they trigger themselves. The notice starts inactive so that Share()
    // switching it on can be seen.
    void build(bool mobile) {
        Application::setMobilePlatform(mobile);
        rt.assemble([&] {
            SceneObject& o = SceneObject::create("Links");
            links = &o.addComponent<game::ShareGameLink>();
            links->storePagePrefix = "https://store.test/app?id=";
            links->packageIdentifier = "com.test.sideslip";
            // The more-games address is the ad configuration's.
            auto ids = std::make_shared<game::Ad_Ids>();
            ids->MoreLink = "https://store.test/dev/ours";
            SceneObject::create("AdsController").addComponent<game::AdsController>().IdsContainer =
                ids;
            notice = &SceneObject::create("Copied");
            notice->setActive(false);
            links->copiedNotice = notice;
        });
        rt.runFrames(1);
        Log::clear();
    }
    engine::Runtime rt;
    game::ShareGameLink* links = nullptr;
    SceneObject* notice = nullptr;
};

TEST_F(Links, OnAPhoneShareHandsTheStorePageToTheShareSheet) {
    build(true);
    links->Share();
    ASSERT_EQ(Application::shareRequests().size(), 1u);
    EXPECT_EQ(Application::shareRequests()[0].subject,
              "https://store.test/app?id=com.test.sideslip");
    EXPECT_EQ(Application::shareRequests()[0].text, "https://store.test/app?id=com.test.sideslip");
    EXPECT_EQ(Application::clipboardText(), "");
}

// The notice must still show 60 frames after Share() and be gone after 121, which bounds its
// lifetime on both sides without fixing the exact frame.
TEST_F(Links, OnADesktopShareCopiesTheLinkWithABriefNotice) {
    build(false);
    links->Share();
    EXPECT_TRUE(Application::shareRequests().empty());
    EXPECT_EQ(Application::clipboardText(), "https://store.test/app?id=com.test.sideslip");
    EXPECT_TRUE(notice->activeSelf());
    rt.runFrames(60);
    EXPECT_TRUE(notice->activeSelf());
    rt.runFrames(61);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(Links, StoreLinksOpenTheirPagesAndAStrangeAppIdentifierOpensNothing) {
    build(false);
    links->RateUs();
    links->More();
    links->CustomLink("com.other.game_2");
    // Five unusable identifiers: empty, an added query, a space, a path and a whole address. The
    // exact list expected below shows that none of them opened a page, and the warning count that
    // each was reported.
    for (const char* bad : {"", "x&ref=1", "a b", "../evil", "https://elsewhere.test"})
        links->CustomLink(bad);
    EXPECT_EQ(Application::openedAddresses(),
              (std::vector<std::string>{"https://store.test/app?id=com.test.sideslip",
                                        "https://store.test/dev/ours",
                                        "https://store.test/app?id=com.other.game_2"}));
    EXPECT_EQ(Log::count(LogLevel::Warning, "is not a package identifier"), 5u);
    EXPECT_EQ(Log::count(LogLevel::Error), 0u);
}

TEST_F(Links, MoreWithoutAnAdControllerOpensNothingAndSaysWhy) {
    build(false);
    // The object is looked up through Instance(), so the static reference can only be reset
    // afterwards, once a frame has run.
    rt.destroy(game::AdsController::Instance()->sceneObject());
    rt.runFrames(1);
    game::AdsController::_instance.reset();
    links->More();
    EXPECT_TRUE(Application::openedAddresses().empty());
    EXPECT_EQ(Log::count(LogLevel::Warning, "no ad controller"), 1u);
}

TEST(Diagnostic, SaysHelloThenListsTheMeshRenderersBelowIt) {
    engine::Runtime rt;
    rt.assemble([&] {
        SceneObject& root = SceneObject::create("Root");
        root.addComponent<game::Test>();
        for (const char* name : {"Body", "Wheel"}) {
            SceneObject& o = SceneObject::create(name);
            o.transform().setParent(&root.transform(), false);
            o.addComponent<engine::MeshRenderer>();
        }
        // This renderer lies outside Root, so its absence from the expected text shows that the
        // listing keeps to Root's own children.
        SceneObject::create("Elsewhere").addComponent<engine::MeshRenderer>();
    });
    Log::clear();
    rt.runFrames(1);
    std::vector<std::string> warnings;
    for (const engine::LogLine& line : Log::recent())
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    EXPECT_EQ(warnings, (std::vector<std::string>{"hello", "Body\nWheel\n"}));
}

}  // namespace
