/*
 * Turns recorded drifts into four lines on one time axis. Each drift adds one run to every line
 * and one span, so run i of each line and span i belong to the same drift.
 */
#include "game/level/DriftGraph.h"

namespace game {

void DriftGraph::onEnable() {
    // With either reference unset the graph keeps what it held.
    if (graph && telemetry) fill(*graph, telemetry->drifts(), telemetry->now());
}

void DriftGraph::fill(engine::LineGraph& g, const std::vector<DriftRecord>& drifts,
                      double runSeconds) {
    // The colours of the plot file (DriftPlot), so the two read alike.
    g.lines = {{{0.95f, 0.35f, 0.3f, 1}, {}},
               {{0.35f, 0.6f, 1.0f, 1}, {}},
               {{0.75f, 0.5f, 0.95f, 1}, {}},
               {{0.35f, 0.85f, 0.45f, 1}, {}}};
    // The spans are appended to below, so without this a second showing would add each span again.
    g.spans.clear();
    g.keyHeight = keyHeight;
    g.xFrom = 0;
    g.xTo = static_cast<float>(runSeconds);
    for (const DriftRecord& d : drifts) {
        std::vector<engine::Vector2> slip, speed, multiplier, points;
        for (const DriftSample& s : d.samples) {
            const auto t = static_cast<float>(s.time);
            slip.push_back({t, s.slipAngle});
            speed.push_back({t, s.speed});
            multiplier.push_back({t, s.multiplier});
            points.push_back({t, s.points});
        }
        // A drift without samples still adds empty runs, which keeps runs and spans matched.
        g.lines[0].runs.push_back(std::move(slip));
        g.lines[1].runs.push_back(std::move(speed));
        g.lines[2].runs.push_back(std::move(multiplier));
        g.lines[3].runs.push_back(std::move(points));
        g.spans.push_back({static_cast<float>(d.start), static_cast<float>(d.end)});
    }
}

}  // namespace game
