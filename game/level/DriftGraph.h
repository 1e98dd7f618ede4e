#pragma once
// Fills a line graph with the run's drift telemetry when it is shown (the result panels show
// theirs when the level ends): slip angle, speed, multiplier and points over the run's time, one
// line per quantity, the drifts shaded. The graph is the panel's "graph" widget.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LineGraph.h"
#include "game/level/DriftTelemetry.h"

namespace game {

class DriftGraph : public engine::Behaviour {
public:
    engine::Ref<engine::LineGraph> graph;
    engine::Ref<DriftTelemetry> telemetry;

    void onEnable() override;

    // Canvas units at the graph's top that its key (the panel's labels) takes.
    static constexpr float keyHeight = 22;

    // The lines and spans of `drifts` over 0 .. `runSeconds`.
    static void fill(engine::LineGraph& graph, const std::vector<DriftRecord>& drifts,
                     double runSeconds);
};

}  // namespace game
