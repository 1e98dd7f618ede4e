#pragma once
// A run booted as the game boots: a real progress store in a temporary directory, the
// simulated services with chosen settings, the build's scene list and the start scene loaded
// (the ad controller on its own object, the boot script, the back key), or another first scene.
// addWatchPanel() adds what a free-coin box would hold: an AdCallBacks facade and a
// "WatchButton" bound to its ShowRewardedVideo, tapped through the event system like a finger.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiTestInput.h"
#include "game/ads/AdCallBacks.h"
#include "game/ads/AdsController.h"
#include "scenes/BuildScenes.h"
#include "scenes/Panel.h"
#include "tests/support/TempDirectory.h"

namespace testing_support {

// Quick services, so a test covers whole cycles in a few simulated seconds.
inline engine::ServiceSettings quickServices() {
    engine::ServiceSettings s;
    s.mediation.initializationDelay = 0.5;
    s.mediation.fillRate = 1;
    s.mediation.loadDelay = 1;
    s.mediation.adDuration = 2;
    s.video.initializationDelay = 1;
    s.video.loadDelay = 0.5;
    s.video.adDuration = 3;
    return s;
}

class AdsRun {
public:
    static constexpr double fps = 60;

    explicit AdsRun(const engine::ServiceSettings& settings = quickServices(),
                    int firstScene = scenes::startSceneIndex)
        : store_(openStore()), services(engine::Services::install(rt, settings, 3, data_.path())) {
        scenes::registerScenes(rt);
        rt.loadSceneNow(firstScene);
    }

    void runSeconds(double seconds) {
        rt.runFrames(static_cast<int>(std::lround(seconds * fps)), fps);
    }

    void addWatchPanel() {
        // As the free-coin box's content will: a panel file binding the button by name.
        static constexpr const char* box = R"({
          "canvas": { "name": "FreeCoinCanvas" },
          "widgets": [{ "name": "WatchButton", "type": "button", "rect": { "size": [240, 90] },
                        "onClick": [{ "object": "AdCallBacks", "component": "AdCallBacks",
                                      "call": "ShowRewardedVideo" }] }] })";
        const scenes::PanelFile file =
            scenes::PanelFile::read(engine::ContentDocument::parse(box, "free_coin.json").root());
        rt.assemble([&] {
            // The start scene has its facade; another first scene may not.
            if (!rt.find("AdCallBacks"))
                engine::SceneObject::create("AdCallBacks").addComponent<game::AdCallBacks>();
            scenes::assemblePanel(file);
        });
    }

    // Uses the controller's configuration with ShowDebugs set as asked.
    void setShowDebugs(bool on) {
        game::AdsController* controller = game::AdsController::Instance();
        auto ids = std::make_shared<game::Ad_Ids>(controller->ids());
        ids->ShowDebugs = on;
        controller->IdsContainer = ids;
    }

    engine::ProgressStore& store() { return *store_; }
    // Closes the store and opens its file again, as the next launch would.
    void reopenStore() {
        store_.reset();
        store_ = openStore();
    }
    // Writes not yet checkpointed by a save, in bytes.
    std::uintmax_t unsavedBytes() const {
        std::error_code ignored;
        const auto size = std::filesystem::file_size(data_.path() / "progress.db-wal", ignored);
        return ignored ? 0 : size;
    }
    const std::filesystem::path& dataDirectory() const { return data_.path(); }

    engine::SimulatedMediation& mediation() { return services.simulatedMediation(); }
    engine::SimulatedVideoAds& video() { return services.simulatedVideoAds(); }

private:
    std::unique_ptr<engine::ProgressStore> openStore() {
        auto s = std::make_unique<engine::ProgressStore>(data_.path());
        engine::ProgressStore::setCurrent(s.get());
        return s;
    }

    test::TempDirectory data_;
    std::unique_ptr<engine::ProgressStore> store_;

public:
    engine::Runtime rt;
    engine::Services& services;
    engine::UiTestInput ui{rt, fps};
};

}  // namespace testing_support
