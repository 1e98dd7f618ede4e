#pragma once
// Lines of a few quantities over one shared x range, drawn over the graphic's colour in its
// rectangle: each line is scaled to its own range (which always holds 0), so quantities of
// different units share the box, and spans of x are shaded behind them. The result panel's
// drift plot is one.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class LineGraph : public UiGraphic {
public:
    struct Line {
        Color color = Color::white();
        // Points in the data's own units; a line runs through each run, with gaps between runs.
        std::vector<std::vector<Vector2>> runs;
    };
    struct Span {
        float from = 0, to = 0;  // in x
    };

    LineGraph() { raycastTarget = false; }

    std::vector<Line> lines;
    std::vector<Span> spans;
    Color spanColor{1, 0.75f, 0.2f, 0.22f};
    float xFrom = 0, xTo = 1;  // widened to hold every point
    float lineWidth = 2;       // canvas units
    float margin = 4;          // canvas units the lines keep off the rectangle's edges
    float keyHeight = 0;       // canvas units more kept clear at the top, for a key drawn there

    // The x range drawn: xFrom..xTo widened to every point, never empty.
    Vector2 xRange() const;
    // The y range of `line`: its points' range widened to hold 0, never empty.
    static Vector2 yRange(const Line& line);
};

}  // namespace engine
