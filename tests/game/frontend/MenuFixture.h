#pragma once
// A real store in a temporary directory and a runtime running the code-built start scene;
// restart() ends the run and starts a new one on the same store file.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "tests/game/frontend/MenuScene.h"
#include "tests/support/TempDirectory.h"

namespace frontend_test {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        openStore();
        engine::Log::clear();
    }
    void TearDown() override {
        scene.reset();
        rt.reset();
    }
    // Builds the scene; write the store first to start from a prepared one.
    MenuScene& start(MenuLayout layout = {}) {
        scene.reset();
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        scene = std::make_unique<MenuScene>(*rt, std::move(layout));
        return *scene;
    }
    MenuScene& restart(MenuLayout layout = {}) {
        scene.reset();
        rt.reset();
        store.reset();  // the store holds its file for its lifetime
        openStore();
        return start(std::move(layout));
    }
    std::size_t errors() const { return engine::Log::count(engine::LogLevel::Error); }

    test::TempDirectory dir;
    std::unique_ptr<engine::ProgressStore> store;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<MenuScene> scene;

private:
    void openStore() {
        store = std::make_unique<engine::ProgressStore>(dir.path());
        engine::ProgressStore::setCurrent(store.get());
    }
};

}  // namespace frontend_test
