/*
 * Replays a recorded run beside the level. A second runtime holds a track and car of its own and
 * plays the recorded frames, while the level's runtime holds only see-through copies of the car's
 * meshes. Creation builds the side world first, then the copies from its car; each late update
 * steps that world as far as level time allows and moves the copies to match. The ghost's own set
 * of vehicle statics is swapped in while its world is built, stepped or torn down, which keeps the
 * level's vehicles out of it.
 */
#include "scenes/GhostCar.h"

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/RunPlayback.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/CarAssembler.h"
#include "scenes/Track.h"
#include "scenes/TrackScene.h"

namespace scenes {

void GhostCar::onCreate() {
    // Without a run no world is built, and the later callbacks return at their first test.
    if (!run) return;
    startedAt_ = engine::Runtime::current().time();
    try {
        buildWorld();
        buildShownCopy();
    } catch (const std::exception& e) {
        engine::Log::error(name() + ": the ghost of level " + std::to_string(run->level) +
                           " could not be built: " + e.what());
        // Drops a half-built world, so that late updates find none and do nothing.
        onDestroy();
    }
}

void GhostCar::buildWorld() {
    world_ = std::make_unique<engine::Runtime>(engine::Runtime::Role::Side);
    // Both guards must outlive the assemble call: one sends created objects to the side world, the
    // other keeps its vehicle code off the level's statics.
    const engine::Runtime::CurrentScope inWorld(*world_);
    const game::VehicleStatics::Swap statics(statics_);
    world_->assemble([&] {
        const Track track = assembleTrack(engine::contentPath(trackFile));
        engine::SceneObject::create("_VexaSceneManager").addComponent<game::Vexa_SceneManager>();
        const AssembledCar car =
            assembleRosterCar(run->car, carStartPosition(track), track.startRotation, "GhostCar");
        car_ = car.controller;
        // The level puts a car that left the world back on the road; so does the ghost's world.
        assembleTrackRespawn(track);
        auto& playback =
            engine::SceneObject::create("RunPlayback").addComponent<game::RunPlayback>();
        playback.car = *car_;
        playback.run = run;
        // The ghost's world has neither the scorer nor the level's end.
        playback.checksScorer = false;
        playback.checksLevelEnd = false;
        playback_ = &playback;
    });
}

void GhostCar::buildShownCopy() {
    std::vector<engine::MeshRenderer*> renderers;
    {
        // This scope ends before the copies are made; otherwise they would be created in the side
        // world and not in the level.
        const engine::Runtime::CurrentScope inWorld(*world_);
        renderers = car_->sceneObject().getComponentsInChildren<engine::MeshRenderer>();
    }
    for (engine::MeshRenderer* renderer : renderers) {
        const auto* filter = renderer->sceneObject().getComponent<engine::MeshFilter>();
        // This is decided once: a renderer that is switched off now gets no copy later.
        if (!filter || !filter->mesh() || !renderer->enabled()) continue;
        engine::Color color = renderer->sharedMaterial() ? renderer->sharedMaterial()->color()
                                                         : engine::Color::white();
        // Multiplying keeps glass fainter than paint: at an opacity of 0.4, an alpha of 0.5
        // becomes 0.2.
        color.a *= opacity;
        engine::SceneObject& part =
            engine::SceneObject::create("Ghost " + renderer->sceneObject().name());
        part.addComponent<engine::MeshFilter>().setMesh(filter->mesh());
        part.addComponent<engine::MeshRenderer>().setSharedMaterial(
            std::make_shared<engine::Material>("Ghost", color));
        // Both lists grow together, since placing the copies pairs them by index.
        worldParts_.emplace_back(renderer->sceneObject());
        shownParts_.emplace_back(part);
    }
    placeShownCopy();
}

void GhostCar::onLateUpdate() {
    if (!world_ || !playback_) return;
    // The ghost keeps to the level's game time: it runs the recorded frames that fit into the
    // time the level has run, so it waits while the level is paused and keeps pace at any
    // frame rate (one recorded frame a frame when the level runs as the recording did).
    const double levelTime = engine::Runtime::current().time() - startedAt_;
    const std::vector<game::RunRecording::Frame>& frames = run->frames;
    // The cap bounds the work of one update; frames still due are caught up in the following ones.
    for (int ran = 0; ran < mostFramesAtOnce && !playback_->finished(); ++ran) {
        const std::size_t next = playback_->framesPlayed();
        if (next >= frames.size()) break;
        // Recorded game time, so a frame of 0.02 s at half speed counts 0.01. With the ghost at
        // 0.04 and the level at 0.05, a frame of 0.02 would reach 0.06 and has to wait.
        const double delta = frames[next].unscaledDelta * frames[next].timeScale;
        if (ghostTime_ + delta > levelTime + engine::Runtime::dueTolerance) break;
        ghostTime_ += delta;
        const game::VehicleStatics::Swap statics(statics_);
        world_->frame(frames[next].unscaledDelta);
    }
    placeShownCopy();
}

void GhostCar::placeShownCopy() {
    for (std::size_t i = 0; i < shownParts_.size(); ++i) {
        engine::SceneObject* from = worldParts_[i].tryGet();
        engine::SceneObject* to = shownParts_[i].tryGet();
        if (!from || !to) continue;
        to->setActive(from->activeInHierarchy());
        to->transform().setPositionAndRotation(from->transform().position(),
                                               from->transform().rotation());
        // The copies are given no parent here, so the part's full world scale serves as their
        // local scale.
        to->transform().setLocalScale(from->transform().lossyScale());
    }
}

// Also called when building fails; the null test makes a second call harmless. The car and
// playback belong to the world, so their pointers are cleared with it.
void GhostCar::onDestroy() {
    if (!world_) return;
    const game::VehicleStatics::Swap statics(statics_);
    world_.reset();
    car_ = nullptr;
    playback_ = nullptr;
}

}  // namespace scenes
