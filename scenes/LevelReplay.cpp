/*
 * Settles whether a level is played or watched and adds the objects for that choice. The run that
 * watchedRun returns is handed to assembleLevelReplay, where a null run means the level is played.
 * The watching branch returns early, so a watched level has neither a recorder nor a ghost, and a
 * played one has no playback.
 */
#include "scenes/LevelReplay.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/TextLabel.h"
#include "game/level/ChoosePlayerCar.h"
#include "game/level/GameManager.h"
#include "game/level/RunPlayback.h"
#include "game/level/RunRecorder.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "game/vehicle/replay/BestRuns.h"
#include "game/vehicle/replay/RunFile.h"
#include "scenes/GhostCar.h"

namespace scenes {

// The request flag is cleared before the load is tried, so a missing or unreadable run uses it up
// too, and the next call returns null at once unless the flag has been set again.
std::shared_ptr<const game::RunRecording> watchedRun(int level) {
    // Watching is asked for once: racing again from the watched level plays it.
    if (!std::exchange(game::watchBestRun, false)) return nullptr;
    // No kept run and a run file that fails to load are logged differently but both end in the
    // null return, so neither stops the level from opening.
    try {
        if (auto run = game::BestRuns::load(level))
            return std::make_shared<const game::RunRecording>(std::move(*run));
        engine::Log::error("level " + std::to_string(level) +
                           " has no best run to watch; the level is played instead");
    } catch (const game::RunFileError& e) {
        engine::Log::error(std::string(e.what()) + "; the level is played instead");
    }
    return nullptr;
}

LevelReplay assembleLevelReplay(int level, game::Vexa_CarControllerV3& car, int carIndex,
                                game::ChoosePlayerCar& chooser, game::GameManager& manager,
                                std::shared_ptr<const game::RunRecording> watched,
                                const std::string& trackFile, engine::TextLabel* status) {
    LevelReplay replay;
    if (watched) {
        // The car and wheel are read from the run here, before `watched` is moved into the
        // playback below and becomes null.
        chooser.carOverride = watched->car;
        chooser.wheelOverride = watched->wheel;
        manager.banksRun = false;
        auto& playback =
            engine::SceneObject::create("RunPlayback").addComponent<game::RunPlayback>();
        playback.car = car;
        playback.run = std::move(watched);
        // The label is switched on here because the playback only gets a reference to it; without
        // a label the run plays with no status text.
        if (status) {
            status->text = "WATCHING THE BEST RUN";
            status->sceneObject().setActive(true);
            playback.statusText = *status;
        }
        replay.playback = &playback;
        return replay;
    }
    auto& recorder = engine::SceneObject::create("RunRecorder").addComponent<game::RunRecorder>();
    recorder.car = car;
    recorder.level = level;
    recorder.carIndex = carIndex;
    // Taken from the store while the level is assembled, so the recorder holds the wheel choice as
    // it stood then.
    recorder.wheel = engine::ProgressStore::current().getInt(game::keys::Wheel);
    replay.recorder = &recorder;

    std::shared_ptr<const game::RunRecording> best;
    // A RunFileError is caught here so that an unreadable best run costs only the ghost; the
    // recorder is already in place and the level stays playable.
    try {
        if (auto kept = game::BestRuns::load(level))
            best = std::make_shared<const game::RunRecording>(std::move(*kept));
    } catch (const game::RunFileError& e) {
        engine::Log::warning(std::string(e.what()) + "; no ghost drives");
    }
    // `best` is null both when no run is kept and when loading failed, and `replay.ghost` then
    // stays null.
    if (best) {
        auto& ghost = engine::SceneObject::create("Ghost").addComponent<GhostCar>();
        ghost.run = std::move(best);
        ghost.trackFile = trackFile;
        replay.ghost = &ghost;
    }
    return replay;
}

}  // namespace scenes
