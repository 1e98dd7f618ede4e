#pragma once
// The real start scene of the build (scene 0, from the shipped content) on a real store in a
// temporary directory, driven by taps on its named widgets. restart() ends the run and starts a
// new one on the same store file, as a player reopening the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTestInput.h"
#include "scenes/BuildScenes.h"
#include "tests/support/TempDirectory.h"

namespace start_test {

class StartSceneRun : public ::testing::Test {
protected:
    void SetUp() override {
        openStore();
        engine::Log::clear();
    }
    void TearDown() override { stop(); }

    // Loads the start scene and runs the frames in which it is created and started; write the
    // store first to start from a prepared one.
    void start() {
        stop();
        rt = std::make_unique<engine::Runtime>();
        scenes::registerScenes(*rt);
        rt->loadSceneNow(scenes::startSceneIndex);
        ui = std::make_unique<engine::UiTestInput>(*rt);
        ui->runFrames(2);
    }
    void restart() {
        stop();
        store.reset();  // the store holds its file for its lifetime
        openStore();
        start();
    }

    void tap(const std::string& widget) { ui->tap(widget); }
    void taps(std::initializer_list<const char*> widgets) {
        for (const char* w : widgets) tap(w);
    }
    // Active in the hierarchy (what a player sees).
    bool open(const std::string& name) const { return rt->find(name) != nullptr; }
    // The object of that name, active or not (it must be the only one).
    engine::SceneObject& object(const std::string& name) const {
        engine::SceneObject* found = nullptr;
        for (const auto& o : rt->objects())
            if (o->alive() && o->name() == name) {
                EXPECT_EQ(found, nullptr) << "two objects named " << name;
                found = o.get();
            }
        if (!found) throw std::invalid_argument("the start scene has no " + name);
        return *found;
    }
    std::string text(const std::string& label) const {
        return object(label).getComponent<engine::TextLabel>()->text;
    }
    std::vector<std::string> balanceLabels() const {
        return {text("TotalScore_MainMenu"), text("TotalScore_LevelSelection"),
                text("TotalScore_Setting"), text("TotalScore_Customize")};
    }
    std::size_t errors() const { return engine::Log::count(engine::LogLevel::Error); }

    test::TempDirectory dir;
    std::unique_ptr<engine::ProgressStore> store;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::UiTestInput> ui;

private:
    void stop() {
        ui.reset();
        rt.reset();
    }
    void openStore() {
        store = std::make_unique<engine::ProgressStore>(dir.path());
        engine::ProgressStore::setCurrent(store.get());
    }
};

}  // namespace start_test
