/*
 * Checks when changes asked for during a frame take effect, and how far a failing callback
 * reaches. Probes write their callbacks into a shared list, so a test can compare the order of a
 * whole frame, while small behaviours inside the tests trigger the case at hand. Destroying an
 * object and loading a scene both wait for the end of the frame, so tests run a frame before they
 * look at the result. Log here is that list of strings; the engine's own log is always written
 * engine::Log.
 */
#include <gtest/gtest.h>

#include "engine/core/DesignerEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticEvent.h"
#include "tests/engine/core/Probe.h"

using engine::Ref;
using engine::Runtime;
using engine::SceneObject;
using testing_support::Probe;
using Log = std::vector<std::string>;

namespace {

// Follows one destroy request made in the middle of a frame. The victim stays alive and can be
// found until the frame ends; then its component and its child go with it, and each Ref to them
// turns false.
TEST(Destroy, TakesEffectAtTheEndOfTheFrameAndKillsHandles) {
    struct Destroyer : engine::Behaviour {
        SceneObject* victim = nullptr;
        bool victimAliveAfterRequest = false;
        void onUpdate() override {
            if (!victim) return;
            Runtime::current().destroy(*victim);
            victimAliveAfterRequest =
                victim->alive() && Runtime::current().find("victim") != nullptr;
            // A raw pointer does not notice that its object is gone, so it is cleared here, and
            // the check at the top of onUpdate skips later frames.
            victim = nullptr;
        }
    };
    Log log;
    Runtime rt;
    Destroyer* destroyer = nullptr;
    Ref<SceneObject> victimRef;
    Ref<Probe> probeRef;
    rt.assemble([&] {
        SceneObject& victim = SceneObject::create("victim");
        probeRef = &victim.addComponent<Probe>(log);
        SceneObject& child = SceneObject::create("child");
        child.transform().setParent(&victim.transform());
        victimRef = &victim;
        destroyer = &SceneObject::create("destroyer").addComponent<Destroyer>();
        destroyer->victim = &victim;
    });
    // Drops what the assembly itself logged, so the list below holds the callbacks of this one
    // frame.
    log.clear();
    rt.frame(0.0);
    EXPECT_TRUE(destroyer->victimAliveAfterRequest);
    // The request comes in the update phase, yet p.late still runs. Disable and destroy follow
    // once the frame's phases are done.
    EXPECT_EQ(log, (Log{"p.start", "p.gui", "p.update", "p.late", "p.disable", "p.destroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(rt.find("child"), nullptr);
    // Using a dead Ref throws instead of reaching freed memory, and this is the exception that the
    // dispatcher test below provokes.
    EXPECT_THROW(victimRef->name(), engine::MissingReferenceError);
}

TEST(Dispatcher, AnExceptionIsLoggedWithObjectAndComponentAndTheFrameGoesOn) {
    struct Faulty : engine::Behaviour {
        // Never assigned, so the first use in onUpdate throws.
        Ref<SceneObject> missing;
        void onUpdate() override { missing->setActive(true); }
    };
    engine::Log::clear();
    Log log;
    Runtime rt;
    rt.assemble([&] {
        SceneObject::create("broken").addComponent<Faulty>();
        SceneObject::create("fine").addComponent<Probe>(log);
    });
    rt.frame(0.0);
    EXPECT_EQ(
        engine::Log::count(engine::LogLevel::Error, "broken/Faulty.onUpdate: missing reference"),
        1u);
    rt.frame(0.0);
    // One update per frame: the object built first throws in both frames, and the probe after it
    // still gets its turn.
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.update"), 2);
}

// A designer event does not contain failures as a static event does. The exception leaves fire(),
// skips the rest of onUpdate and is caught by the dispatcher, which logs it under Firer.onUpdate.
TEST(Dispatcher, ADesignerEventStopsAtTheThrowingCallAndTheCallerLogsIt) {
    struct Firer : engine::Behaviour {
        engine::DesignerEvent onLap;
        bool finished = false;
        void onUpdate() override {
            onLap.fire();
            finished = true;  // not reached when a bound call throws
        }
    };
    engine::Log::clear();
    Runtime rt;
    std::vector<int> ran;
    Firer* firer = nullptr;
    rt.assemble([&] { firer = &SceneObject::create("finish").addComponent<Firer>(); });
    firer->onLap.addCall([&] { ran.push_back(1); });
    firer->onLap.addCall([&] {
        ran.push_back(2);
        throw std::runtime_error("bound call failed");
    });
    firer->onLap.addCall([&] { ran.push_back(3); });
    rt.frame(0.0);
    // Calls run in the order they were added, so 1 and 2 run and the throw keeps 3 from being
    // reached.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(firer->finished);
    EXPECT_EQ(
        engine::Log::count(engine::LogLevel::Error, "finish/Firer.onUpdate: bound call failed"),
        1u);
    rt.frame(0.0);  // the next frame runs, and fires again
    // The throw did not remove any call or disable the component, so the second frame repeats 1
    // and 2.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 1, 2}));
}

TEST(StaticEvents, HandlersOfDestroyedOwnersAreSkippedAndFailuresStayContained) {
    engine::Log::clear();
    Log ignored;
    Runtime rt;
    engine::StaticEvent<int> spawned;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    rt.assemble([&] {
        a = &SceneObject::create("a");
        b = &SceneObject::create("b");
        a->addComponent<Probe>(ignored);
    });
    std::vector<int> got;
    Probe& pa = *a->getComponent<Probe>();
    Probe& pb = b->addComponent<Probe>(ignored);
    // Subscribed first so that it throws before the other handler is reached. The 1 in got then
    // proves that raise went on to the next handler.
    spawned.subscribe(pa, [&](int v) { throw std::runtime_error("handler " + std::to_string(v)); });
    spawned.subscribe(pb, [&](int v) { got.push_back(v); });
    spawned.raise(1);
    EXPECT_EQ(got, (std::vector<int>{1}));
    EXPECT_EQ(
        engine::Log::count(engine::LogLevel::Error, "a/Probe.static event handler: handler 1"), 1u);
    rt.destroy(*b);
    // destroy() only files the request. Without this frame b would still be alive at the next
    // raise and its handler would receive the 2.
    rt.frame(0.0);
    spawned.raise(2);
    EXPECT_EQ(got, (std::vector<int>{1}));
    // The handler left is the one owned by a. Throwing does not unsubscribe it.
    EXPECT_EQ(spawned.handlerCount(), 1u);
}

TEST(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
    Log log;
    Runtime rt;
    rt.scenes().add("Menu", [&] {
        SceneObject::create("menu").addComponent<Probe>(log, "menu");
        SceneObject& keeper = SceneObject::create("ads");
        keeper.addComponent<Probe>(log, "ads");
        Runtime::current().keepAcrossLoads(keeper);
    });
    rt.scenes().add("Level",
                    [&] { SceneObject::create("level").addComponent<Probe>(log, "level"); });
    rt.loadSceneNow(0);
    // Runs the start callbacks now, so that the order compared below begins with gui and has no
    // start entries.
    rt.frame(0.0);
    log.clear();

    rt.loadScene("Level");
    // loadScene by name only files the request, so scene 0 stays active until the frame has run.
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    rt.frame(0.0);
    EXPECT_EQ(rt.activeSceneName(), "Level");
    EXPECT_NE(rt.find("ads"), nullptr);
    EXPECT_EQ(rt.find("menu"), nullptr);
    // The menu ran its whole frame, then was unloaded, then the level was created.
    EXPECT_EQ(log, (Log{"menu.gui", "ads.gui", "menu.update", "ads.update", "menu.late", "ads.late",
                        "menu.disable", "menu.destroy", "level.create", "level.enable"}));

    log.clear();
    rt.loadScene(rt.activeSceneName());  // reload by the active scene's name
    rt.frame(0.0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "level.destroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "level.create"), 1);
    // The keeper belongs to no scene, so reloading the level leaves it alone.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ads.destroy"), 0);
}

TEST(Lookups, SeeActiveObjectsOnly) {
    Log log;
    Runtime rt;
    SceneObject* hidden = nullptr;
    rt.assemble([&] {
        SceneObject& car = SceneObject::create("Car");
        car.setTag("Player");
        car.addComponent<Probe>(log);
        hidden = &SceneObject::create("Hidden");
        hidden->setTag("Player");
        hidden->addComponent<Probe>(log);
        hidden->setActive(false);
    });
    EXPECT_EQ(rt.find("Hidden"), nullptr);
    EXPECT_EQ(rt.findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(rt.findObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(&rt.findObjectOfType<Probe>()->sceneObject(), rt.find("Car"));
    // Switching an object on needs no frame to take effect: the next lookup already sees its
    // probe, and the count goes from 1 to 2.
    hidden->setActive(true);
    EXPECT_EQ(rt.findObjectsOfType<Probe>().size(), 2u);
}

}  // namespace
