/*
 * Reads the settings of the simulated ad services from a content document. loadServiceSettings()
 * opens the file and readServiceSettings() hands each section to its own reader, which writes into
 * a struct that already holds the defaults. A setting left out therefore keeps its default, and a
 * value that does not fit is reported through the node it came from.
 */
#include "engine/services/ServiceSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"

namespace engine {
namespace {

// Shared limits for the readers below: delays and durations up to an hour, rates from 0 to 1.
const NumberRange seconds = NumberRange::between(0, 3600);
const NumberRange chance = NumberRange::between(0, 1);

ShowResult readResult(const ContentNode& node) {
    const std::string name = node.asString();
    if (name == "finished") return ShowResult::Finished;
    if (name == "skipped") return ShowResult::Skipped;
    if (name == "failed") return ShowResult::Failed;
    // No value is returned after this, so fail() must not come back.
    node.fail("\"finished\", \"skipped\" or \"failed\"");
}

void readMediation(const ContentNode& node, MediationSimulation& m) {
    // A new setting has to be named in this list as well as read below.
    node.allowOnly({"initializationDelay", "fillRate", "loadDelay", "loadFailureCode",
                    "displayFailureRate", "displayFailureCode", "adDuration"});
    // The current value is passed as the fallback, so an absent member changes nothing.
    m.initializationDelay = node.number("initializationDelay", m.initializationDelay, seconds);
    m.fillRate = node.number("fillRate", m.fillRate, chance);
    m.loadDelay = node.number("loadDelay", m.loadDelay, seconds);
    m.loadFailureCode = node.integer("loadFailureCode", m.loadFailureCode);
    m.displayFailureRate = node.number("displayFailureRate", m.displayFailureRate, chance);
    m.displayFailureCode = node.integer("displayFailureCode", m.displayFailureCode);
    m.adDuration = node.number("adDuration", m.adDuration, seconds);
}

void readVideo(const ContentNode& node, VideoSimulation& v) {
    node.allowOnly({"initializationDelay", "fillRate", "loadDelay", "result", "adDuration",
                    "defaultPlacement", "placements", "resultDeliveries", "resultDelayFrames"});
    v.initializationDelay = node.number("initializationDelay", v.initializationDelay, seconds);
    v.fillRate = node.number("fillRate", v.fillRate, chance);
    v.loadDelay = node.number("loadDelay", v.loadDelay, seconds);
    v.adDuration = node.number("adDuration", v.adDuration, seconds);
    v.resultDeliveries =
        node.integer("resultDeliveries", v.resultDeliveries, NumberRange::between(1, 10));
    v.resultDelayFrames =
        node.integer("resultDelayFrames", v.resultDelayFrames, NumberRange::between(0, 3600));
    if (const auto result = node.optionalMember("result")) {
        // Cleared only when the member is present, so given results replace the defaults instead
        // of joining them.
        v.results.clear();
        // Either form works: "skipped" alone means the same as a list holding just "skipped".
        if (result->json().is_array()) {
            for (const ContentNode& r : result->elements(1)) v.results.push_back(readResult(r));
        } else {
            v.results.push_back(readResult(*result));
        }
    }
    if (const auto placements = node.optionalMember("placements")) {
        v.placements.clear();
        for (const ContentNode& p : placements->elements(1)) {
            std::string name = p.asString();
            // An empty name is reported on its own element, not on the whole list.
            if (name.empty()) p.fail("a placement name");
            v.placements.push_back(std::move(name));
        }
    }
    v.defaultPlacement = node.string("defaultPlacement", v.defaultPlacement);
    // Checked after both members are read, so it covers defaults too: a new placements list that
    // lacks the default placement fails, even if defaultPlacement was not given.
    if (std::find(v.placements.begin(), v.placements.end(), v.defaultPlacement) ==
        v.placements.end()) {
        node.member("defaultPlacement").fail("one of the placements");
    }
}

}  // namespace

ServiceSettings readServiceSettings(const ContentNode& root) {
    root.allowOnly({"reachable", "mediation", "video"});
    ServiceSettings s;
    s.reachable = root.boolean("reachable", s.reachable);
    // A missing section leaves that whole part of the settings at its defaults.
    if (const auto m = root.optionalMember("mediation")) readMediation(*m, s.mediation);
    if (const auto v = root.optionalMember("video")) readVideo(*v, s.video);
    return s;
}

ServiceSettings loadServiceSettings(const std::filesystem::path& file) {
    // The document is a temporary that lives until this statement ends, long enough for the
    // settings to be read out of it and returned by value.
    return readServiceSettings(ContentDocument::load(file).root());
}

}  // namespace engine
