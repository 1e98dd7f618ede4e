/*
 * Sends a tagged glider through a zone and checks which events CollisionControllers fires, in what
 * order, and what bound calls can do in the middle of a pass. One touch walks the tag list from
 * front to back: a listed tag equal to the glider's fires the EventsOnCollision batch, a differing
 * one the EventsOnNoCollision batch. The component reacts either to triggers or to contacts, as
 * isTriggered says. Most checks compare a log written by the bound calls with the expected order.
 */
#include "game/level/CollisionControllers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/game/level/Glider.h"

using engine::Runtime;
using engine::SceneObject;
using game::CollisionControllers;
using Log = std::vector<std::string>;

namespace {

// Each list holds two events, each logging its list and position, so a batch shows as two
// lines and the order of batches and events is visible.
void bindLoggingEvents(CollisionControllers& events, Log& log) {
    // Sized before any call is added, because the calls go into the elements. The log is captured
    // by reference and has to outlive the last touch; i is copied, as the loop variable is gone
    // when the events fire.
    events.EventsOnCollision.resize(2);
    events.EventsOnNoCollision.resize(2);
    for (int i = 0; i < 2; ++i) {
        events.EventsOnCollision[i].addCall(
            [&log, i] { log.push_back("hit" + std::to_string(i)); });
        events.EventsOnNoCollision[i].addCall(
            [&log, i] { log.push_back("miss" + std::to_string(i)); });
    }
}

struct TagCase {
    const char* name;
    std::vector<std::string> tags;
    std::string gliderTag;
    bool solidZone;                    // the glider starts a contact instead of entering a trigger
    bool isTriggered;                  // what the component listens to
    std::vector<std::string> batches;  // "hit" or "miss", one per fired batch
};

class TagPass : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagPass, FiresOneBatchPerListedTag) {
    const TagCase& c = GetParam();
    engine::Log::clear();
    Log log;
    Runtime rt;
    level_test::Glider glider;
    rt.assemble([&] {
        auto& events = level_test::zone(!c.solidZone).addComponent<CollisionControllers>();
        events.TagstoCheck = c.tags;
        events.isTriggered = c.isTriggered;
        bindLoggingEvents(events, log);
        glider = level_test::glider(c.gliderTag);
    });
    glider.pass(rt);

    Log expected;
    // Each batch becomes two lines: tags Player and Road with a Player glider give hit0, hit1,
    // miss0, miss1.
    for (const std::string& batch : c.batches) {
        expected.push_back(batch + "0");
        expected.push_back(batch + "1");
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

// A match does not end the walk, so a repeated tag fires its batch twice, and an AI glider misses
// each entry in turn. In the last two rows the kind of touch and isTriggered disagree, so the log
// stays empty.
INSTANTIATE_TEST_SUITE_P(
    Touches, TagPass,
    ::testing::Values(
        TagCase{"MatchThenMiss", {"Player", "Road"}, "Player", false, true, {"hit", "miss"}},
        TagCase{
            "OtherTagMissesEveryEntry", {"Player", "Road"}, "AI", false, true, {"miss", "miss"}},
        TagCase{
            "RepeatedTagFiresTwice", {"Player", "Player"}, "Player", false, true, {"hit", "hit"}},
        TagCase{"EmptyListFiresNothing", {}, "Player", false, true, {}},
        TagCase{"LetterCaseMatters", {"player"}, "Player", false, true, {"miss"}},
        TagCase{"ContactStart", {"Player", "Road"}, "Player", true, false, {"hit", "miss"}},
        TagCase{"ContactIgnoredWhenListeningForTriggers", {"Player"}, "Player", true, true, {}},
        TagCase{"TriggerIgnoredWhenListeningForContacts", {"Player"}, "Player", false, false, {}}),
    [](const ::testing::TestParamInfo<TagCase>& touch) { return touch.param.name; });

// A zone that listens for triggers, and a "Player" glider.
struct TriggerZone {
    Runtime rt;
    SceneObject* zone = nullptr;
    CollisionControllers* events = nullptr;
    level_test::Glider glider;

    explicit TriggerZone(std::vector<std::string> tags) {
        engine::Log::clear();
        rt.assemble([&] {
            zone = &level_test::zone();
            events = &zone->addComponent<CollisionControllers>();
            events->isTriggered = true;
            events->TagstoCheck = std::move(tags);
            glider = level_test::glider("Player");
        });
    }
};

TEST(CollisionControllers, SelfDestroyLetsThePassFinishAndRemovesTheZoneAtTheFrameEnd) {
    TriggerZone t({"Player", "Road"});
    Log log;
    // A Ref turns empty when its object is destroyed, so it can be tested after the frame; the
    // plain pointer t.zone would give no sign of it.
    const engine::Ref<SceneObject> zone = t.zone;
    t.events->EventsOnCollision.resize(1);
    t.events->EventsOnCollision[0].addCall([&] {
        t.events->SelfDestroy();
        log.push_back(zone ? "destroy asked, zone still here" : "zone gone at once");
    });
    t.events->EventsOnNoCollision.resize(1);
    t.events->EventsOnNoCollision[0].addCall([&] { log.push_back("rest of the pass"); });

    // Sends the glider by hand instead of with pass, so that the loop stops after the very frame
    // of the touch and the empty Ref below shows that the zone went with that frame. The limit of
    // 60 frames ends the loop if no touch comes.
    t.glider.body->setVelocity({0, 0, 10});
    while (log.empty() && t.rt.frameCount() < 60) t.rt.frame(1.0 / 60.0);
    EXPECT_EQ(log, (Log{"destroy asked, zone still here", "rest of the pass"}));
    EXPECT_FALSE(zone);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

TEST(CollisionControllers, AFailingCallEndsThePassAndTheNextTouchStartsAfresh) {
    TriggerZone t({"Player", "Player", "Road"});
    Log log;
    t.events->EventsOnCollision.resize(2);
    t.events->EventsOnCollision[0].addCall([&] { log.push_back("first call"); });
    t.events->EventsOnCollision[0].addCall(
        [] { throw std::runtime_error("the bound call failed"); });
    t.events->EventsOnCollision[0].addCall([&] { log.push_back("after the failure"); });
    t.events->EventsOnCollision[1].addCall([&] { log.push_back("second event"); });
    t.events->EventsOnNoCollision.resize(1);
    t.events->EventsOnNoCollision[0].addCall([&] { log.push_back("later tag"); });

    t.glider.pass(t.rt);
    // The exception drops everything left in the pass: the third call of event 0, event 1, the
    // second Player entry and the miss for Road. Only the call made before it is logged, and one
    // error names the object, component and callback.
    EXPECT_EQ(log, Log{"first call"});
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error,
                                 "Zone/CollisionControllers.onTriggerEntry: the bound call failed"),
              1u);

    // The failure leaves the component working: the second pass runs up to the same throw and adds
    // one more line.
    t.glider.pass(t.rt);
    EXPECT_EQ(log, (Log{"first call", "first call"}));
}

TEST(CollisionControllers, InstantiatePlacesTheCopyAtTheZonesWorldPoseWithNoParent) {
    engine::Log::clear();
    Runtime rt;
    SceneObject* zone = nullptr;
    level_test::Glider glider;
    rt.assemble([&] {
        SceneObject& holder = physics_test::object("Holder", {0.5f, 0, -1});
        holder.transform().setRotation(engine::Quaternion::euler(0, 30, 0));
        zone = &level_test::zone();
        zone->transform().setParent(&holder.transform(), false);
        // Under a holder at (0.5, 0, -1) turned by 30 degrees, the local offset (0, 0, 1) becomes
        // about (0.5, 0, 0.87), which puts the zone near (1, 0, -0.13). A copy placed by the local
        // values would land elsewhere and fail the checks.
        zone->transform().setLocalPosition({0, 0, 1});
        glider = level_test::glider("Player");
    });
    auto& events = zone->addComponent<CollisionControllers>();
    events.isTriggered = true;
    events.TagstoCheck = {"Player"};
    // The copy carries a collider of its own, made while the world reports the entry.
    const engine::Template marker{"Marker", []() -> SceneObject& {
                                      SceneObject& o = SceneObject::create("Marker");
                                      physics_test::box(o, {1, 1, 1}, true);
                                      return o;
                                  }};
    events.EventsOnCollision.resize(1);
    events.EventsOnCollision[0].addCall([&] { events.InstantiateObject(marker); });

    glider.pass(rt);
    const std::vector<SceneObject*> copies = [&] {
        std::vector<SceneObject*> found;
        for (const auto& o : rt.objects())
            if (o->name() == "Marker") found.push_back(o.get());
        return found;
    }();
    ASSERT_EQ(copies.size(), 1u);
    const engine::Transform& copy = copies[0]->transform();
    EXPECT_EQ(copy.parent(), nullptr);
    const engine::Vector3 at = zone->transform().position();
    EXPECT_NEAR(copy.position().x, at.x, 1e-5f);
    EXPECT_NEAR(copy.position().z, at.z, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; 1 means equal orientation.
    EXPECT_NEAR(std::abs(engine::Quaternion::dot(copy.rotation(), zone->transform().rotation())),
                1.0f, 1e-5f);
    EXPECT_GT(at.x, 0.9f);  // the zone really sits off its parent's origin
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

}  // namespace
