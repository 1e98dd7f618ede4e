/*
 * Draws a chart with cairo and saves it as PNG or SVG. writeLineChart checks the size and the
 * extension, creates the matching surface, lets draw() paint it and turns the first cairo error
 * into a message. draw() settles one x range for the whole chart, then gives each panel its own y
 * range and paints from back to front: shaded spans, grid, frame, lines, labels. The figures of
 * the time axis come last, below the panels.
 */
#include "engine/plot/LineChart.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// cairo's text goes through fontconfig, which keeps its configuration to the end of the process
// by design; the leak checker of sanitized builds is told so rather than blaming the caller.
extern "C" const char* __lsan_default_suppressions() {
    // The LeakSanitizer runtime looks this hook up by its exact name, so it needs C linkage and
    // must not be renamed.
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    // Keeps the runtime from printing the list of suppressions that matched.
    return "print_suppressions=0";
}

namespace engine {
namespace {

constexpr double margin = 70;  // px left of the panels, for the axis figures
constexpr double top = 50;     // px above the first panel, for the title
constexpr double bottom = 50;  // px below the last panel, for the time axis
constexpr double gap = 26;     // px between panels, for their labels

// Starts out inverted, from +infinity to -infinity, so the first finite value added becomes both
// ends.
struct Range {
    double from = std::numeric_limits<double>::infinity();
    double to = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (!std::isfinite(v)) return;
        from = std::min(from, v);
        to = std::max(to, v);
    }
    // A range that holds 0 and is never empty, so a flat line sits inside its panel.
    Range padded() const {
        // Values from 2 to 10 give 0 to 10 and, with 8 % added on top, 0 to 10.8; the lower end
        // gets padding only when it is negative, so -5 to 5 becomes -5.8 to 5.8. All zeros give 0
        // to 1, then 0 to 1.08.
        Range r{std::min(from, 0.0), std::max(to, 0.0)};
        if (!(r.to > r.from)) r.to = r.from + 1;
        const double pad = (r.to - r.from) * 0.08;
        return {r.from - (r.from < 0 ? pad : 0), r.to + pad};
    }
};

// A round step for about `wanted` ticks over `span`.
double tickStep(double span, int wanted) {
    // The span must be above 0 for the logarithm; both callers see to that. A span of 11.6 with 4
    // wanted gives raw 2.9 and power 1, so 1 and 2 are too small and the step is 5.
    const double raw = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only if rounding leaves raw just above 10 * power.
    return 10 * power;
}

std::string figure(double v) {
    char text[32];
    // Ticks come from repeated addition, so one meant to be 0 can end up as a tiny remainder; it
    // is printed as 0.
    std::snprintf(text, sizeof text, "%g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return text;
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// y is the baseline. alignX is the share of the text's advance that lies left of x: 0 starts at x,
// 0.5 centres on it, 1 ends there. A text 40 px wide with alignX 1 at x 100 starts at 60.
void text(cairo_t* cr, double x, double y, const std::string& s, double alignX = 0) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.x_advance * alignX, y);
    cairo_show_text(cr, s.c_str());
}

void draw(cairo_t* cr, const LineChart& chart, double width, double height) {
    // Starts from the axis the chart asks for; points can widen it but never narrow it.
    Range xs{chart.xFrom, chart.xTo};
    for (const auto& panel : chart.panels)
        for (const auto& run : panel.runs)
            for (const auto& p : run) xs.add(p.x);
    // An axis of no length, such as 3 to 3, becomes 3 to 4, so px() does not divide by zero.
    if (!(xs.to > xs.from)) xs.to = xs.from + 1;
    const double left = margin, right = width - 20;
    // At a width of 1200 the panels run from 70 to 1180, so on an axis from 0 to 10 the value 5
    // lands at 625.
    const auto px = [&](double x) {
        return left + (x - xs.from) / (xs.to - xs.from) * (right - left);
    };

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, left, 30, chart.title);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);

    // At least 1, so a chart without panels does not divide by zero.
    const std::size_t count = std::max<std::size_t>(1, chart.panels.size());
    // One gap is counted per panel, for the label above it. A height of 900 with two panels gives
    // (900 - 100 - 52) / 2 = 374: the first spans 76 to 450, the second 476 to 850, which leaves
    // the bottom margin of 50.
    const double panelHeight =
        (height - top - bottom - gap * static_cast<double>(count)) / static_cast<double>(count);
    const double xStep = tickStep(xs.to - xs.from, 10);
    for (std::size_t i = 0; i < chart.panels.size(); ++i) {
        const LineChart::Panel& panel = chart.panels[i];
        const double y0 = top + gap + static_cast<double>(i) * (panelHeight + gap);
        const double y1 = y0 + panelHeight;
        Range ys;
        for (const auto& run : panel.runs)
            for (const auto& p : run) ys.add(p.y);
        // A panel without a finite y gets 0 to 1, which padding turns into 0 to 1.08.
        if (!std::isfinite(ys.from)) ys = {0, 1};
        ys = ys.padded();
        // cairo's y grows downwards, so the low end of the range maps to y1, the panel's lower
        // edge.
        const auto py = [&](double y) {
            return y1 - (y - ys.from) / (ys.to - ys.from) * panelHeight;
        };

        // Shaded before the grid and the lines, so that both stay on top of the tint.
        for (const auto& span : chart.spans) {
            cairo_set_source_rgba(cr, 1.0, 0.75, 0.2, 0.18);
            cairo_rectangle(cr, px(span.from), y0, px(span.to) - px(span.from), panelHeight);
            cairo_fill(cr);
        }
        // Grid, figures and the zero line.
        cairo_set_line_width(cr, 1);
        const double yStep = tickStep(ys.to - ys.from, 4);
        // Starts at the first multiple of the step inside the range: from -5.8 with a step of 5,
        // ceil(-1.16) is -1, so the ticks are -5, 0 and 5.
        for (double y = std::ceil(ys.from / yStep) * yStep; y <= ys.to; y += yStep) {
            cairo_set_source_rgb(cr, y == 0 ? 0.55 : 0.88, y == 0 ? 0.55 : 0.88,
                                 y == 0 ? 0.55 : 0.88);
            cairo_move_to(cr, left, std::round(py(y)) + 0.5);
            cairo_line_to(cr, right, std::round(py(y)) + 0.5);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            // Ends 6 px left of the panel; the 4 px lower the baseline so the figure sits about
            // level with its line.
            text(cr, left - 6, py(y) + 4, figure(y), 1);
        }
        for (double x = std::ceil(xs.from / xStep) * xStep; x <= xs.to; x += xStep) {
            cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
            cairo_move_to(cr, std::round(px(x)) + 0.5, y0);
            cairo_line_to(cr, std::round(px(x)) + 0.5, y1);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        cairo_rectangle(cr, left + 0.5, y0 + 0.5, right - left, panelHeight);
        cairo_stroke(cr);

        setColor(cr, panel.color);
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (const auto& run : panel.runs) {
            bool first = true;
            for (const auto& p : run) {
                // A skipped point does not break the line: its finite neighbours in the run are
                // joined. Only a new run makes a gap.
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                if (first)
                    cairo_move_to(cr, px(p.x), py(p.y));
                else
                    cairo_line_to(cr, px(p.x), py(p.y));
                first = false;
            }
            if (run.size() == 1) cairo_rel_line_to(cr, 0.5, 0);
            // Stroking clears the path, so the next run starts afresh and is not joined to this
            // one.
            cairo_stroke(cr);
        }
        cairo_set_font_size(cr, 14);
        text(cr, left, y0 - 7, panel.label);
        // Back to 12, the size the next panel's figures and the time axis are drawn in.
        cairo_set_font_size(cr, 12);
        if (i == 0) {
            // Labels end at their span's end; one that would run into the label before it goes
            // a row lower, and is left out when both rows are taken there.
            cairo_set_source_rgb(cr, 0.55, 0.35, 0.0);
            // Far to the left of the chart, so the first label finds both rows free.
            double rowEnds[2] = {-1e9, -1e9};
            for (const auto& span : chart.spans) {
                cairo_text_extents_t e;
                cairo_text_extents(cr, span.label.c_str(), &e);
                const double end = px(span.to) - 4;
                for (int row = 0; row < 2; ++row) {
                    // Labels keep 8 px apart. After one ending at 300, a label 80 px wide ending
                    // at 350 starts at 270, short of 308, and takes the second row; another ending
                    // at 380 starts at 300, short of 308 and 358, and is left out. Only the last
                    // end per row is kept, so this relies on spans ordered by their end.
                    if (end - e.x_advance < rowEnds[row] + 8) continue;
                    text(cr, end, y0 + 16 + 15 * row, span.label, 1);
                    rowEnds[row] = end;
                    break;
                }
            }
        }
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    // Same start and step as the vertical grid lines, so each figure stands under its line.
    for (double x = std::ceil(xs.from / xStep) * xStep; x <= xs.to; x += xStep)
        text(cr, px(x), height - bottom + 18, figure(x), 0.5);
    text(cr, (left + right) / 2, height - 12, chart.xLabel, 0.5);
}

std::string cairoProblem(cairo_status_t status, const std::string& what,
                         const std::filesystem::path& file) {
    return "cannot " + what + " '" + file.string() + "': " + cairo_status_to_string(status);
}

}  // namespace

std::optional<std::string> writeLineChart(const LineChart& chart, const std::filesystem::path& file,
                                          int width, int height) {
    // Size and extension are checked before a surface exists, so a refused call does not touch the
    // file.
    if (width < 200 || height < 200 || width > 8000 || height > 8000)
        return "cannot draw '" + file.string() + "': a chart is 200 to 8000 pixels a side, not " +
               std::to_string(width) + " x " + std::to_string(height);
    const std::string extension = file.extension().string();
    // The comparison is case-sensitive: ".PNG" is refused.
    if (extension != ".png" && extension != ".svg")
        return "cannot write '" + file.string() + "': a chart is written as .png or .svg";
    // The SVG surface is tied to the file from the start; the PNG is drawn in memory and written
    // afterwards. On failure cairo returns a surface in an error state, not null, so its status
    // can be read and it can still be destroyed.
    cairo_surface_t* surface = extension == ".svg"
                                   ? cairo_svg_surface_create(file.c_str(), width, height)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::optional<std::string> problem;
    if (const cairo_status_t made = cairo_surface_status(surface); made != CAIRO_STATUS_SUCCESS) {
        problem = cairoProblem(made, "create", file);
    } else {
        cairo_t* cr = cairo_create(surface);
        draw(cr, chart, width, height);
        // A cairo context keeps its first error and ignores later drawing, so one check covers all
        // of draw().
        if (const cairo_status_t drawn = cairo_status(cr); drawn != CAIRO_STATUS_SUCCESS)
            problem = cairoProblem(drawn, "draw", file);
        cairo_destroy(cr);
        if (!problem && extension == ".png") {
            if (const cairo_status_t written = cairo_surface_write_to_png(surface, file.c_str());
                written != CAIRO_STATUS_SUCCESS)
                problem = cairoProblem(written, "write", file);
        }
        // Finishing writes out what the SVG still holds, so a failed write may show only in the
        // status read after it. An earlier problem is kept, as it is closer to the cause.
        cairo_surface_finish(surface);
        if (const cairo_status_t finished = cairo_surface_status(surface);
            !problem && finished != CAIRO_STATUS_SUCCESS)
            problem = cairoProblem(finished, "write", file);
    }
    cairo_surface_destroy(surface);
    return problem;
}

}  // namespace engine
