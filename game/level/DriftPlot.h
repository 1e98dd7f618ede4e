#pragma once
// The drift telemetry of a run as a chart: slip angle, speed, multiplier and points over the
// run's time, one line per drift, each drift's span shaded and labelled with why it ended.
// writeDriftPlot is what `--testdrive drift --plot FILE` (and any other run) calls.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/plot/LineChart.h"
#include "game/level/DriftTelemetry.h"

namespace game {

// `runSeconds` widens the time axis to the whole run (drifts may leave its end empty).
engine::LineChart driftChart(const std::vector<DriftRecord>& drifts, const std::string& title,
                             double runSeconds = 0);

// Writes the chart as PNG or SVG by the file's extension. Returns what went wrong, naming the
// file, or nothing.
std::optional<std::string> writeDriftPlot(const std::vector<DriftRecord>& drifts,
                                          const std::string& title,
                                          const std::filesystem::path& file, double runSeconds = 0);

// The same for a scene's telemetry (a level's is on its "DriftManager" object), over the time it
// has run: what a run driven from the command line calls for its --plot. Its --report takes
// driftsJson(telemetry.drifts()).
std::optional<std::string> writeDriftPlot(const DriftTelemetry& telemetry, const std::string& title,
                                          const std::filesystem::path& file);

}  // namespace game
