/*
 * Counts what a runtime holds and puts two such counts into words. One table of names and member
 * pointers drives both texts, so they list the counters in the same order. The per-name object
 * counts are kept beside the totals to show which objects account for a change.
 */
#include "tests/reliability/SceneCensus.h"

#include <array>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/gl/GlRenderer.h"

namespace reliability {

namespace {

using Field = std::pair<const char*, std::size_t SceneCensus::*>;
// A new counter needs a row here and a larger array size to appear in the texts. The defaulted
// equality compares it even without a row.
constexpr std::array<Field, 11> fields{{
    {"objects", &SceneCensus::objects},
    {"components", &SceneCensus::components},
    {"bodies", &SceneCensus::bodies},
    {"colliders", &SceneCensus::colliders},
    {"bullet objects", &SceneCensus::bulletObjects},
    {"routines", &SceneCensus::routines},
    {"delayed calls", &SceneCensus::delayedCalls},
    {"audio sources", &SceneCensus::audioSources},
    {"playing sources", &SceneCensus::playingSources},
    {"GL meshes", &SceneCensus::glMeshes},
    {"GL text lines", &SceneCensus::glTextLines},
}};

}  // namespace

SceneCensus SceneCensus::take(const engine::Runtime& runtime) {
    SceneCensus census;
    for (const auto& object : runtime.objects()) {
        // Objects that are no longer alive may still be in the list; counting them would look like
        // a leak.
        if (!object->alive()) continue;
        ++census.objects;
        ++census.objectsByName[object->name()];
        for (const auto& component : object->components()) {
            ++census.components;
            if (dynamic_cast<const engine::AudioSource*>(component.get())) ++census.audioSources;
        }
    }
    // Services are looked up without being created, and a missing one leaves its counts at zero. A
    // run without a window therefore still compares equal to another such run.
    if (const auto* physics = runtime.findService<engine::PhysicsWorld>()) {
        census.bodies = physics->bodyCount();
        census.colliders = physics->colliderCount();
        census.bulletObjects = physics->bulletObjectCount();
    }
    census.routines = runtime.runningRoutineCount();
    census.delayedCalls = runtime.pendingDelayedCallCount();
    if (const auto* audio = runtime.findService<engine::AudioSystem>())
        census.playingSources = audio->sources().size();
    if (const auto* renderer = runtime.findService<engine::GlRenderer>()) {
        census.glMeshes = renderer->glObjects().meshes;
        census.glTextLines = renderer->glObjects().textLines;
    }
    return census;
}

std::string SceneCensus::describe() const {
    std::string text;
    for (const auto& [name, field] : fields) {
        if (!text.empty()) text += ", ";
        text += std::string(name) + " " + std::to_string(this->*field);
    }
    return text;
}

std::string SceneCensus::differences(const SceneCensus& baseline) const {
    std::string text;
    for (const auto& [name, field] : fields) {
        if (this->*field == baseline.*field) continue;
        if (!text.empty()) text += ", ";
        text += std::string(name) + " " + std::to_string(baseline.*field) + " -> " +
                std::to_string(this->*field);
    }
    // Starts from this census and subtracts the baseline. A name found only in the baseline is
    // inserted at zero and goes negative: 5 against 2 gives +3, and 0 against 2 gives -2.
    std::map<std::string, int> change = objectsByName;
    for (const auto& [name, count] : baseline.objectsByName) change[name] -= count;
    std::string names;
    for (const auto& [name, count] : change) {
        if (count == 0) continue;
        if (!names.empty()) names += ", ";
        // std::to_string writes the minus sign itself, so only the plus has to be added.
        names += "\"" + name + "\" " + (count > 0 ? "+" : "") + std::to_string(count);
    }
    // Names can change while the totals agree: one object replaced by another leaves the object
    // count equal, yet both names are listed.
    if (!names.empty()) text += " (" + names + ")";
    return text;
}

}  // namespace reliability
