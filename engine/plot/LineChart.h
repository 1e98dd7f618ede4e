#pragma once
// A line chart of a few quantities over one shared time axis, one panel per quantity stacked
// top to bottom, with spans of the axis shaded (a drift) and labelled marks (why it ended).
// writeLineChart draws it into a PNG or an SVG file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct LineChart {
    struct Point {
        double x = 0;
        double y = 0;
    };
    // One quantity; a line is drawn through each run of points, with a gap between runs.
    struct Panel {
        std::string label;  // "slip angle (deg)"
        Color color;
        std::vector<std::vector<Point>> runs;
    };
    struct Span {
        double from = 0, to = 0;
        std::string label;  // written at the span's end, under the top panel
    };

    std::string title;
    std::string xLabel = "time (s)";
    double xFrom = 0, xTo = 1;  // the axis; widened to hold every point
    std::vector<Panel> panels;
    std::vector<Span> spans;
};

// Writes the chart, `width` × `height` pixels (points for an SVG), as PNG or SVG by the file's
// extension (.png, .svg). Returns what went wrong, naming the file, or nothing.
std::optional<std::string> writeLineChart(const LineChart& chart, const std::filesystem::path& file,
                                          int width = 1200, int height = 900);

}  // namespace engine
