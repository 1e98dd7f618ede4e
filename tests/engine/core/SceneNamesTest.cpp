// Two active objects of one name refuse the scene when it is assembled; objects that cannot be
// found by name at the same time (inactive, or kept across loads) may share one.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Bindings.h"
#include "engine/core/Runtime.h"

namespace {

using engine::Runtime;
using engine::SceneObject;

// Creates the object and then hangs it under the parent, so that two objects of one name get
// different paths, such as Left/Twin and Right/Twin. The false leaves the local pose as it was.
SceneObject& child(const char* name, SceneObject& parent) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    return o;
}

TEST(SceneNames, TwoActiveObjectsOfOneNameRefuseTheScene) {
    struct Case {
        const char* what;
        std::function<void()> build;
        bool refused;
    };
    // The name check looks at whether an object is active in the hierarchy, not just at its own
    // flag. In the third case Twin is never switched off itself, but its parent is, and that is
    // enough to let the scene load.
    const Case cases[] = {
        {"two active twins",
         [] {
             child("Twin", SceneObject::create("Left"));
             child("Twin", SceneObject::create("Right"));
         },
         true},
        {"one twin switched off",
         [] {
             child("Twin", SceneObject::create("Left"));
             child("Twin", SceneObject::create("Right")).setActive(false);
         },
         false},
        {"one twin under a switched-off parent",
         [] {
             child("Twin", SceneObject::create("Left"));
             SceneObject& hidden = SceneObject::create("Hidden");
             hidden.setActive(false);
             child("Twin", hidden);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh runtime for each case keeps the twins of one case from meeting those of the
        // next, and makes Pad scene 0 every time.
        Runtime rt;
        rt.scenes().add("Pad", c.build);
        if (!c.refused) {
            EXPECT_NO_THROW(rt.loadSceneNow(0));
            continue;
        }
        try {
            rt.loadSceneNow(0);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"Twin\""), std::string::npos) << message;
            EXPECT_NE(message.find("scene \"Pad\""), std::string::npos) << message;
            // The message must lead to both objects, so it gives their full paths, in the order in
            // which they were built.
            EXPECT_NE(message.find("Left/Twin and Right/Twin"), std::string::npos) << message;
        }
    }
}

TEST(SceneNames, AnObjectKeptAcrossLoadsBelongsToNoScene) {
    Runtime rt;
    rt.scenes().add("Menu", [] {
        SceneObject& keeper = SceneObject::create("AdsController");
        Runtime::current().keepAcrossLoads(keeper);
    });
    rt.scenes().add("Level", [] { SceneObject::create("AdsController"); });
    // The keeper is still alive when scene 1 builds its own AdsController, so two active objects
    // share the name, and the load must still succeed.
    rt.loadSceneNow(0);
    EXPECT_NO_THROW(rt.loadSceneNow(1));
}

// The action is filed by the inner assembly but waits for the outer one. When it runs, BuiltLater
// exists although it was made after the inner assembly ended, and its onCreate has not run yet.
TEST(AssemblyEnd, ActionsRunWhenTheOutermostAssemblyHasBuiltEverythingBeforeCreation) {
    struct Created : engine::Behaviour {
        bool* flag = nullptr;
        void onCreate() override { *flag = true; }
    };
    Runtime rt;
    bool created = false;
    std::string seen;
    rt.assemble([&] {
        rt.assemble([&] {
            rt.atAssemblyEnd([&] {
                seen = rt.find("BuiltLater") ? "found" : "missing";
                seen += created ? ", after creation" : ", before creation";
            });
        });
        // The flag can be set after addComponent returns because onCreate is held back until the
        // assembly ends. If it ran at once it would write through a null pointer.
        SceneObject::create("BuiltLater").addComponent<Created>().flag = &created;
    });
    EXPECT_EQ(seen, "found, before creation");
    EXPECT_TRUE(created);
}

TEST(AssemblyEnd, AFailingActionFailsTheAssemblyAndDropsTheRest) {
    Runtime rt;
    bool laterRan = false;
    EXPECT_THROW(rt.assemble([&] {
        rt.atAssemblyEnd([] { throw std::runtime_error("unresolved"); });
        rt.atAssemblyEnd([&] { laterRan = true; });
    }),
                 std::runtime_error);
    // The empty assembly gives a leftover action a chance to run. That laterRan stays false shows
    // the second action was dropped with the failed assembly and not merely put off.
    rt.assemble([] {});
    EXPECT_FALSE(laterRan);
}

struct Twice : engine::Behaviour {
    void Go() {}
};
// This registers Go at namespace scope, before the tests run, so the registration inside the test
// is the second one.
const engine::BindableOperations<Twice> twiceBindings{{"Go", &Twice::Go}};

TEST(Bindings, AnOperationRegisteredTwiceIsAProgrammingError) {
    EXPECT_THROW((engine::BindableOperations<Twice>{{"Go", &Twice::Go}}), std::logic_error);
    ASSERT_NE(engine::Bindings::find("Twice"), nullptr);
    // The refused registration must leave the first in place, with Go listed once.
    EXPECT_EQ(engine::Bindings::find("Twice")->operationList(), "Go");
}

}  // namespace
