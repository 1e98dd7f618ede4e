/*
 * Builds a four-panel chart from drift records and hands it to the engine's chart writer. The
 * telemetry overload passes its records and elapsed time to the record overload, which calls
 * driftChart and writes the result.
 */
#include "game/level/DriftPlot.h"

#include <cmath>

namespace game {

engine::LineChart driftChart(const std::vector<DriftRecord>& drifts, const std::string& title,
                             double runSeconds) {
    engine::LineChart chart;
    chart.title = title;
    // The axis spans at least one second, so a run of 0 s still has a width: 0 gives 1, and 42.5
    // stays 42.5.
    chart.xTo = std::max(1.0, runSeconds);
    chart.panels = {{"slip angle (deg)", {0.85f, 0.2f, 0.15f}, {}},
                    {"speed (km/h)", {0.15f, 0.4f, 0.85f}, {}},
                    {"multiplier", {0.5f, 0.25f, 0.7f}, {}},
                    {"points (before the multiplier)", {0.15f, 0.6f, 0.25f}, {}}};
    for (const DriftRecord& d : drifts) {
        std::vector<engine::LineChart::Point> slip, speed, multiplier, points;
        for (const DriftSample& s : d.samples) {
            slip.push_back({s.time, s.slipAngle});
            speed.push_back({s.time, s.speed});
            multiplier.push_back({s.time, s.multiplier});
            points.push_back({s.time, s.points});
        }
        // The indexes follow the order of the panels set above; reordering those would put the
        // values under the wrong title.
        chart.panels[0].runs.push_back(std::move(slip));
        chart.panels[1].runs.push_back(std::move(speed));
        chart.panels[2].runs.push_back(std::move(multiplier));
        chart.panels[3].runs.push_back(std::move(points));
        // A drift still in progress is labelled "open" and ends at its latest sample.
        chart.spans.push_back({d.start, d.end, driftEndName(d.why)});
    }
    return chart;
}

std::optional<std::string> writeDriftPlot(const std::vector<DriftRecord>& drifts,
                                          const std::string& title,
                                          const std::filesystem::path& file, double runSeconds) {
    return engine::writeLineChart(driftChart(drifts, title, runSeconds), file);
}

std::optional<std::string> writeDriftPlot(const DriftTelemetry& telemetry, const std::string& title,
                                          const std::filesystem::path& file) {
    // The time is read at the call, so the axis also covers driving after the last drift.
    return writeDriftPlot(telemetry.drifts(), title, file, telemetry.now());
}

}  // namespace game
