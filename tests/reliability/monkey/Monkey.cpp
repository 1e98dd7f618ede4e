/*
 * Plays the game with seeded random input through a series of launches and stops at the first
 * thing found wrong. Each launch gets a share of the events; an event draws a pointer action or
 * the back key, steps the runtime frame by frame and ends with the checks. A failed check throws,
 * and the run turns the exception into a text that ends with the latest events. The launches use
 * one data directory, while the runtime, the pointer injector and the store are replaced each
 * time.
 */
#include "tests/reliability/monkey/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/platform/Screen.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiPointerInjector.h"
#include "engine/ui/UiRect.h"
#include "scenes/BuildScenes.h"
#include "tests/reliability/monkey/LoadedSceneCheck.h"
#include "tests/support/SharedState.h"

namespace monkey {
namespace {

constexpr double fps = 60;
constexpr std::size_t recentEvents = 12;  // events shown with a failure
constexpr int fingers = 5;                // touch ids 0 … 4, and the mouse
constexpr long progressEvery = 10000;     // events between progress lines on stderr

// Ads that fill every request and come and go quickly, with results handed over twice and
// late, as the worst networks do.
engine::ServiceSettings hastyAds() {
    engine::ServiceSettings s;
    s.mediation.initializationDelay = 0.2;
    s.mediation.fillRate = 1;
    s.mediation.loadDelay = 0.3;
    s.mediation.adDuration = 2;
    s.video.initializationDelay = 0.2;
    s.video.fillRate = 1;
    s.video.loadDelay = 0.3;
    s.video.adDuration = 3;
    s.video.results = {engine::ShowResult::Finished, engine::ShowResult::Skipped,
                       engine::ShowResult::Finished, engine::ShowResult::Failed};
    s.video.resultDeliveries = 2;
    // At 60 frames a second this is a third of a second after the video ends, long enough for
    // further input to arrive first.
    s.video.resultDelayFrames = 20;
    return s;
}

// The levels are reached through the menu, as the game reaches them; the other scenes are
// opened on their own.
bool bootsThroughTheMenu(int scene) {
    // Scene indices from 1 up to the drift pad count as reached from the menu, so a scene added to
    // the build has to be placed with this range in mind.
    return scene >= 1 && scene <= scenes::driftPadSceneIndex;
}

std::string point(engine::Vector2 p) {
    // The casts cut off fractions, so a press at x 12.9 is listed as 12.
    std::ostringstream s;
    s << "(" << static_cast<int>(p.x) << ", " << static_cast<int>(p.y) << ")";
    return s.str();
}

}  // namespace

// Derives from runtime_error so that the single catch in run() takes it together with other
// exceptions.
struct Monkey::Failure : std::runtime_error {
    using runtime_error::runtime_error;
};

Monkey::Monkey(std::uint64_t seed, long events, std::filesystem::path dataDirectory)
    : seed_(seed), events_(events), dataDirectory_(std::move(dataDirectory)), random_(seed) {}

Monkey::~Monkey() {
    shutDown();
}

// Both ends are included. All of the monkey's choices draw from this one generator, so adding,
// removing or reordering a call changes everything a given seed does afterwards.
int Monkey::uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

MonkeyResult Monkey::run() {
    // Counting from here keeps errors logged before the run from being blamed on it.
    errorsBefore_ = engine::Log::written(engine::LogLevel::Error);
    // Every scene of the build several times over, each seed starting somewhere else.
    const int sceneCount = scenes::qualityProbeSceneIndex + 1;
    // Aims at two rounds of the scenes, with at least 50 events a launch. With 10 scenes, 10000
    // events would give 500 each, but 600 would give 30 and are raised to 50, so such a short run
    // makes only 12 launches.
    const long perLaunch = std::max(50L, events_ / (2 * sceneCount));
    int segment = 0;
    try {
        while (result_.events < events_) {
            // With 10 scenes, seed 23 would start at scene 3 and go on to 4, 5 and so on, wrapping
            // round after 9.
            const int scene = static_cast<int>((seed_ + static_cast<std::uint64_t>(segment++)) %
                                               static_cast<std::uint64_t>(sceneCount));
            launch(scene);
            const long end = std::min(events_, result_.events + perLaunch);
            while (result_.events < end) {
                playEvent();
                if (result_.events % progressEvery == 0)
                    std::fprintf(stderr, "seed %llu: %ld events\n",
                                 static_cast<unsigned long long>(seed_), result_.events);
                if (runtime_->quitRequested()) {
                    ++result_.quits;
                    // The same scene is launched again and the segment's end stays as it was, so
                    // quitting does not earn a scene extra events.
                    launch(scene_);  // the player opens the game again
                }
            }
        }
    } catch (const std::exception& f) {
        // A Failure, or the monkey's own input refused (a fault of the monkey, reported alike).
        std::string text = f.what();
        text += "\n  last events (newest last):";
        for (const std::string& e : recent_) text += "\n    " + e;
        result_.failure = text;
    }
    result_.unlocks = watch_.unlocks().size();
    // Adds the last launch's ads to the result, so it has to come before the return. The
    // destructor calls it again, but finds no runtime and counts nothing twice.
    shutDown();
    return result_;
}

void Monkey::launch(int scene) {
    // The old launch must be gone first: the assignments below construct the new object before
    // they release the old one, so two stores would otherwise be open on the same directory.
    shutDown();
    tests::resetSharedState();  // a new process starts from nothing
    scene_ = scene;
    ++result_.launches;
    store_ = std::make_unique<engine::ProgressStore>(dataDirectory_);
    engine::ProgressStore::setCurrent(store_.get());
    runtime_ = std::make_unique<engine::Runtime>();
    // Each launch gets a service seed of its own that a rerun repeats: seed 3 gives 3001 for its
    // first launch and 3002 for its second.
    engine::Services::install(*runtime_, hastyAds(), seed_ * 1000 + result_.launches,
                              dataDirectory_);
    scenes::registerScenes(*runtime_);
    fingers_ = std::make_unique<engine::UiPointerInjector>(*runtime_);
    recent_.push_back("launch into scene " + std::to_string(scene) + " \"" +
                      runtime_->scenes().name(scene) + "\"");
    try {
        if (bootsThroughTheMenu(scene)) {
            runtime_->loadSceneNow(scenes::startSceneIndex);
            runtime_->runFrames(2, fps);
        }
        runtime_->loadSceneNow(scene);
    } catch (const std::exception& e) {
        fail(std::string("the scene failed to load: ") + e.what());
    }
    frame();
    check();
}

void Monkey::shutDown() {
    // The ad counts live in the runtime's services, so they are read before it is destroyed.
    if (runtime_) {
        auto& services = runtime_->service<engine::Services>();
        result_.adsShown += services.simulatedVideoAds().shows() +
                            services.simulatedMediation().interstitialShows();
    }
    // These are plain pointers to objects the runtime owns, so they go before it does. Version 0
    // marks the cache as empty.
    widgets_.clear();
    widgetsVersion_ = 0;
    fingers_.reset();
    runtime_.reset();
    // The store stays open and current until the runtime is gone, and is unset as current before
    // it is destroyed.
    engine::ProgressStore::setCurrent(nullptr);
    store_.reset();
}

void Monkey::playEvent() {
    ++result_.events;
    std::string described;
    // Of 100 values, 0 is the back key, 1 to 59 a tap, 60 to 79 a drag and 80 to 99 a hold.
    const int kind = uniform(0, 99);
    // The first draw has six outcomes and one of them is the mouse; otherwise a second draw picks
    // a touch id from 0 to 4.
    const int finger =
        uniform(0, fingers) == fingers ? engine::Touch::mousePointerId : uniform(0, fingers - 1);
    if (kind < 1) {
        described = "back";
        recent_.push_back("#" + std::to_string(result_.events) + " " + described);
        back();
    } else {
        const engine::Vector2 at = target(described);
        const char* action = kind < 60 ? "tap" : kind < 80 ? "drag" : "hold";
        // Listed before it is performed, so an event that throws midway is still in the report.
        // Drags and holds add their details to this last entry.
        recent_.push_back("#" + std::to_string(result_.events) + " " + action + " " + described +
                          " finger " + std::to_string(finger));
        if (kind < 60) {
            tap(at, finger);
        } else if (kind < 80) {
            drag(at, finger);
        } else {
            hold(at, finger);
        }
    }
    while (recent_.size() > recentEvents) recent_.pop_front();
    check();
}

engine::Vector2 Monkey::target(std::string& described) {
    const std::vector<engine::SceneObject*>& widgets = touchableWidgets();
    // Two events in three aim at a widget's centre, the rest at any pixel of the screen. With no
    // widget to touch, it is always a pixel.
    if (!widgets.empty() && uniform(0, 2) > 0) {
        engine::SceneObject* widget =
            widgets[static_cast<std::size_t>(uniform(0, static_cast<int>(widgets.size()) - 1))];
        const engine::Vector2 at = widget->getComponent<engine::UiRect>()->screenCentre();
        described = widget->name() + " " + point(at);
        return at;
    }
    const engine::Vector2 at{static_cast<float>(uniform(0, engine::Screen::width() - 1)),
                             static_cast<float>(uniform(0, engine::Screen::height() - 1))};
    described = point(at);
    return at;
}

const std::vector<engine::SceneObject*>& Monkey::touchableWidgets() {
    // The stored version is the runtime's plus one, so a runtime at version 0 is not mistaken for
    // an already filled cache.
    if (widgetsVersion_ == runtime_->structureVersion() + 1) return widgets_;
    widgets_.clear();
    for (const auto& object : runtime_->objects()) {
        if (!object->alive() || !object->activeInHierarchy()) continue;
        // target() uses the rect without checking for it, so objects that have none must stay out
        // of the list.
        if (!object->getComponent<engine::UiRect>()) continue;
        for (const auto& component : object->components())
            if (dynamic_cast<const engine::PointerHandler*>(component.get())) {
                widgets_.push_back(object.get());
                break;
            }
    }
    widgetsVersion_ = runtime_->structureVersion() + 1;
    return widgets_;
}

void Monkey::tap(engine::Vector2 at, int finger) {
    fingers_->pressAt(at, finger);
    frame();
    fingers_->release(finger);
    frame();
}

// The random end point is not held to the screen, so a drag may leave it. The finger moves in
// equal parts, one a frame: from x 100 to x 500 in 4 steps it passes 200, 300 and 400 and ends on
// 500.
void Monkey::drag(engine::Vector2 from, int finger) {
    // Half the drags slide onto another target (a finger moving from pedal to pedal), half go
    // a random way.
    engine::Vector2 to = from + engine::Vector2{static_cast<float>(uniform(-500, 500)),
                                                static_cast<float>(uniform(-300, 300))};
    if (uniform(0, 1) == 0) {
        std::string described;
        to = target(described);
        recent_.back() += " onto " + described;
    }
    const int steps = uniform(2, 8);
    fingers_->pressAt(from, finger);
    frame();
    for (int i = 1; i <= steps; ++i) {
        fingers_->moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)),
                         finger);
        frame();
    }
    fingers_->release(finger);
    frame();
}

void Monkey::hold(engine::Vector2 at, int finger) {
    const int frames = uniform(5, 90);
    // A third of the holds have a second finger tap something meanwhile (steering while on the
    // gas), with a touch id the holding pointer does not use.
    int second = -1;
    int secondDown = -1;
    engine::Vector2 secondAt;
    if (uniform(0, 2) == 0) {
        // The next id, wrapping round: holding with 4 gives 0, and a negative pointer id also
        // gives 0.
        second = (finger < 0 ? 0 : finger + 1) % fingers;
        secondDown = uniform(0, frames - 1);
        std::string described;
        secondAt = target(described);
        recent_.back() += ", finger " + std::to_string(second) + " taps " + described;
    }
    fingers_->pressAt(at, finger);
    for (int i = 0; i < frames; ++i) {
        if (second >= 0 && i == secondDown) fingers_->pressAt(secondAt, second);
        // The second finger stays down for two frames. In a hold of 10 frames, one pressed at
        // frame 7 is released at 9, but one pressed at 8 or 9 is still down when the loop ends.
        if (second >= 0 && i == secondDown + 2) fingers_->release(second);
        frame();
    }
    fingers_->release(finger);
    // Releases a second finger that the loop did not get to, so no touch carries over into the
    // next event.
    if (second >= 0 && fingers_->isDown(second)) fingers_->release(second);
    frame();
}

void Monkey::back() {
    auto& input = runtime_->service<engine::InputState>();
    // The key stays down for one whole frame, so the game can see both the press and the release.
    input.pressKey(engine::KeyCode::escape);
    frame();
    input.releaseKey(engine::KeyCode::escape);
    frame();
}

void Monkey::frame() {
    // A fixed step, whatever the real time taken, so the speed of the machine does not alter the
    // play.
    runtime_->frame(1.0 / fps);
    ++result_.frames;
}

void Monkey::check() {
    if (engine::Log::written(engine::LogLevel::Error) != errorsBefore_) {
        std::string lines;
        for (const engine::LogLine& l : engine::Log::recent())
            if (l.level == engine::LogLevel::Error) lines += "\n  " + l.text;
        errorsBefore_ = engine::Log::written(engine::LogLevel::Error);
        fail("an error line was logged:" + lines);
    }
    if (auto wrong = watch_.check(*store_)) fail(*wrong);
    if (auto wrong = checkOneSceneLoaded(*runtime_)) fail(*wrong);
}

void Monkey::fail(const std::string& what) {
    // Does not return; the exception unwinds to run(), which ends the whole run, not just this
    // launch. The scene is given as -1 when there is no runtime.
    throw Failure("after event " + std::to_string(result_.events) + " in scene " +
                  std::to_string(runtime_ ? runtime_->activeSceneIndex() : -1) + ": " + what);
}

}  // namespace monkey
