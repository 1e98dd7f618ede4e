// A world simulated beside the running one: a side runtime is current only while it runs a
// frame, is torn down or is made current for a scope; its objects and the running one's hear
// only their own runtime's static events; and a frame pacer gives a runtime recorded clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticEvent.h"

namespace {

using engine::Runtime;
using engine::SceneObject;

// Notes which runtime is current in its callbacks.
class WhereAmI : public engine::Behaviour {
public:
    // Holds addresses only to compare them with the runtimes the test owns.
    std::vector<const Runtime*> seen;
    void onUpdate() override { seen.push_back(&Runtime::current()); }
    void onDestroy() override { seen.push_back(&Runtime::current()); }
};

TEST(SideRuntime, IsCurrentOnlyInItsFramesItsTeardownAndAScope) {
    Runtime main;
    WhereAmI* inSide = nullptr;
    {
        auto side = std::make_unique<Runtime>(Runtime::Role::Side);
        EXPECT_EQ(&Runtime::current(), &main) << "making a side runtime leaves the main current";
        {
            // The scope is needed because SceneObject::create takes no runtime and builds in the
            // current one.
            const Runtime::CurrentScope scope(*side);
            EXPECT_EQ(&Runtime::current(), side.get());
            side->assemble(
                [&] { inSide = &SceneObject::create("ghost").addComponent<WhereAmI>(); });
            // Scopes undo themselves in reverse order at the closing brace: this one gives the
            // side runtime back, then the outer one gives back main.
            const Runtime::CurrentScope nested(main);
            EXPECT_EQ(&Runtime::current(), &main) << "scopes nest";
        }
        EXPECT_EQ(&Runtime::current(), &main);
        // No scope here: frame() makes its own runtime current while it runs and puts main back
        // afterwards.
        side->frame(0.02);
        side->frame(0.02);
        EXPECT_EQ(&Runtime::current(), &main);
        EXPECT_EQ(inSide->seen, (std::vector<const Runtime*>(2, side.get())))
            << "its updates run inside its own frames";
        // Tearing down the side runtime also destroys the ghost, so inSide must not be used after
        // this line.
        side.reset();
        EXPECT_EQ(&Runtime::current(), &main);
    }
}

// One event object serves both runtimes. A raise reaches only handlers whose owner lives in the
// runtime that is current at that moment.
TEST(SideRuntime, HearsOnlyItsOwnStaticEvents) {
    Runtime main;
    Runtime side(Runtime::Role::Side);
    engine::StaticEvent<int> crashed;
    std::vector<int> inMain, inSide;
    SceneObject* mainObject = nullptr;
    SceneObject* sideObject = nullptr;
    main.assemble([&] { mainObject = &SceneObject::create("car"); });
    {
        const Runtime::CurrentScope scope(side);
        side.assemble([&] { sideObject = &SceneObject::create("ghost"); });
    }
    auto& mainOwner = mainObject->addComponent<WhereAmI>();
    engine::Component* sideOwner = nullptr;
    {
        const Runtime::CurrentScope scope(side);
        sideOwner = &sideObject->addComponent<WhereAmI>();
    }
    crashed.subscribe(mainOwner, [&](int v) { inMain.push_back(v); });
    // Main is current during this call, so it is the owner, not the place of subscribing, that
    // ties the handler to the side runtime.
    crashed.subscribe(*sideOwner, [&](int v) { inSide.push_back(v); });
    crashed.raise(1);
    {
        const Runtime::CurrentScope scope(side);
        crashed.raise(2);
    }
    EXPECT_EQ(inMain, (std::vector<int>{1}));
    EXPECT_EQ(inSide, (std::vector<int>{2}));
}

// For each frame the pacer receives the caller's delta and returns the delta and time scale to use
// instead. It lasts as long as the component that owns it.
TEST(FramePacer, GivesEachFrameItsClockUntilItsOwnerGoes) {
    Runtime rt;
    SceneObject* o = nullptr;
    rt.assemble([&] { o = &SceneObject::create("pacer"); });
    auto& owner = o->addComponent<WhereAmI>();
    std::vector<double> handed;
    const std::vector<Runtime::FrameClock> clocks = {{0.05, 1}, {0.01, 0.5f}, {0.02, 0}};
    std::size_t next = 0;
    rt.setFramePacer(owner, [&](double real) {
        handed.push_back(real);
        // The modulo keeps the index in range if the pacer is asked more than three times.
        return clocks[next++ % clocks.size()];
    });
    const double before = rt.time();
    for (int i = 0; i < 3; ++i) rt.frame(1.0 / 60);
    EXPECT_EQ(handed, (std::vector<double>(3, 1.0 / 60)));
    // Each clock adds its delta times its scale: 0.05 * 1, then 0.01 * 0.5 = 0.005, then 0.02 * 0
    // = 0.
    EXPECT_DOUBLE_EQ(rt.time() - before, 0.05 + 0.005 + 0);
    EXPECT_EQ(rt.frameClock().unscaledDelta, 0.02);
    EXPECT_EQ(rt.frameClock().timeScale, 0.0f);
    EXPECT_EQ(rt.timeScale(), 0.0f) << "the pacer sets the time scale";

    rt.destroy(*o);
    // The owner goes at the end of this frame. The scale is then set back to 1, because the pacer
    // had been changing it, and time is read only after that.
    rt.frame(0.0);
    rt.setTimeScale(1);
    const double later = rt.time();
    rt.frame(0.1);
    EXPECT_FALSE(rt.hasFramePacer()) << "dropped with its owner";
    EXPECT_DOUBLE_EQ(rt.time() - later, 0.1);
}

TEST(FramePacer, ThatThrowsIsLoggedAndDropped) {
    engine::Log::clear();
    Runtime rt;
    SceneObject* o = nullptr;
    rt.assemble([&] { o = &SceneObject::create("pacer"); });
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // returning void.
    rt.setFramePacer(o->addComponent<WhereAmI>(),
                     [](double) -> Runtime::FrameClock { throw std::runtime_error("no clock"); });
    const double before = rt.time();
    rt.frame(0.25);
    EXPECT_FALSE(rt.hasFramePacer());
    // 0.25 is below the longest delta a frame accepts, so it arrives uncapped.
    EXPECT_DOUBLE_EQ(rt.time() - before, 0.25) << "the frame takes the caller's delta";
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "no clock"), 1u);
}

TEST(PhysicsAccumulator, TakesZeroToTheLongestFrameAndRefusesTheRest) {
    engine::Log::clear();
    Runtime rt;
    rt.setPhysicsAccumulator(0.015);
    EXPECT_EQ(rt.physicsAccumulator(), 0.015);
    // One value below the range, one above it and NaN, which compares false with every bound. Each
    // is logged, and the 0.015 set before stays.
    for (const double bad : {-0.01, Runtime::maximumDelta + 0.01, std::nan("")}) {
        rt.setPhysicsAccumulator(bad);
        EXPECT_EQ(rt.physicsAccumulator(), 0.015) << bad;
    }
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "physics accumulator must be from 0"),
              3u);
}

}  // namespace
