/*
 * Draws the UI over the bound framebuffer, going through the canvases and their graphics in draw
 * order. draw() sets the GL state, program and buffers once, then hands each visible graphic to
 * the routine for its kind: image, label or line graph. Those routines put triangles into the
 * shared vertices_, and flush() uploads, draws and empties that list with one texture bound, the
 * white texel for shapes or a cached line for text. They lean on what draw() has bound, so they
 * only work from inside it. Local and screen coordinates both have y pointing up.
 */
#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineGraph.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Replaces the alpha rather than scaling it. A caller that wants the colour's own alpha to count
// multiplies it in first, as the graph's lines do: 0.5 at a graph alpha of 0.8 is passed as 0.4.
Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, std::clamp(alpha, 0.0f, 1.0f)};
}

// A dark mark drawn on a light control, strong enough to read over any backdrop.
Color ink(float alpha) {
    // An alpha of 0.5 gives 0.7, and from about 0.61 upwards the result stays at 0.85.
    return {0.08f, 0.08f, 0.1f, std::clamp(alpha * 1.4f, 0.0f, 0.85f)};
}

// A held button draws darker, so a finger sees what it presses.
Color pressed(Color c) {
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, std::min(1.0f, c.a * 1.25f)};
}

Vector2 iconDirection(ImageIcon icon) {
    switch (icon) {
        case ImageIcon::ArrowLeft:
            return {-1, 0};
        case ImageIcon::ArrowRight:
            return {1, 0};
        case ImageIcon::ArrowUp:
            return {0, 1};
        case ImageIcon::ArrowDown:
            return {0, -1};
        case ImageIcon::None:
            break;
    }
    return {};
}

// Whether a child label writes a caption over the image (the icon then keeps above it).
bool hasCaption(const Image& image) {
    // Only direct children count, and a label that is empty or switched off leaves the icon
    // centred.
    for (const Transform* child : image.transform().children()) {
        const auto* label = child->sceneObject().getComponent<TextLabel>();
        if (label && !label->text.empty() && child->sceneObject().activeSelf()) return true;
    }
    return false;
}

// Button captions are all capitals and read better bold.
bool isCaption(const std::string& text) {
    // The test is for no lowercase letter, so a plain number such as "120" is bold too. Taking
    // unsigned char keeps UTF-8 bytes above 127 within what islower accepts.
    return std::none_of(text.begin(), text.end(),
                        [](unsigned char c) { return std::islower(c) != 0; });
}

}  // namespace

UiRenderer::UiRenderer() : program_(shaders::ui) {
    screenSizeUniform_ = program_.uniform("screenSize");
    // glUniform1i writes to the program in use, so it must be bound first. Unit 0 matches the
    // GL_TEXTURE0 that draw() makes active.
    glUseProgram(program_.id());
    glUniform1i(program_.uniform("image"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // The vertex array records the layout and the buffer each attribute reads. It does not record
    // the GL_ARRAY_BUFFER binding itself, so draw() binds the buffer again for the uploads in
    // flush().
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glBindVertexArray(0);

    // One white texel lets plain shapes go through the same program and vertex layout as text.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with only level 0 present the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiRenderer::~UiRenderer() {
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::draw(const Runtime& runtime, int widthPx, int heightPx) {
    glViewport(0, 0, widthPx, heightPx);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // turned and mirrored widgets keep their faces
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The alpha channel adds up coverage instead of being weighted twice: 0.5 drawn over 0.5
    // leaves 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    // Vertices are in Screen units while the viewport is in the caller's pixels, so a target of
    // another size scales the whole UI.
    glUniform2f(screenSizeUniform_, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height()));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    for (const Canvas* canvas : Canvas::inDrawOrder(runtime)) {
        for (const UiGraphic* graphic : canvas->graphicsInDrawOrder()) {
            const float alpha = graphic->drawnAlpha();
            // The draw routines dereference rect() without a check, so a graphic without one has
            // to be dropped here.
            if (alpha <= 0 || !graphic->rect()) continue;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                drawImage(*image, alpha);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(graphic)) {
                drawLabel(*label, alpha);
            } else if (const auto* graph = dynamic_cast<const LineGraph*>(graphic)) {
                drawLineGraph(*graph, alpha);
            }
        }
    }
    glBindVertexArray(0);
    // Comes after the labels are drawn, so those used this frame carry a fresh stamp before old
    // lines are freed.
    text_.endFrame();
}

// Every draw routine ends by flushing its own triangles, which keeps the graphics in order as the
// texture changes between shapes and text. Expects the vertex array and buffer from draw() to be
// bound.
void UiRenderer::flush(GLuint texture) {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void UiRenderer::drawImage(const Image& image, float alpha) {
    const UiRect& rect = *image.rect();
    UiShapes shapes(rect, vertices_);
    const Vector2 lo = rect.localMin();
    const Vector2 hi = lo + rect.size;
    const Vector2 centre = (lo + hi) * 0.5f;
    // Half the shorter side, so round shapes fit inside: a 200 by 100 rectangle gives 50.
    const float radius = std::min(rect.size.x, rect.size.y) * 0.5f;
    Color color = withAlpha(image.color, alpha);
    if (const auto* button = image.getComponent<Button>(); button && button->held())
        color = pressed(color);
    // Only the Rect and Rounded shapes use this edge. At a fill of 0.25, a rectangle 200 wide is
    // filled for its first 50 units.
    const float fillRight = lo.x + rect.size.x * std::clamp(image.fillAmount, 0.0f, 1.0f);
    // A radius of 50 gives corners of 18; the cap of 28 takes over from a radius of about 78.
    const float corner = std::min(radius * 0.36f, 28.0f);

    switch (image.look.shape) {
        case ImageShape::Wheel: {
            shapes.ring(centre, radius, radius * 0.78f, color);
            // Spokes run from the hub to the rim without overlapping them, so a see-through
            // wheel has no brighter seams.
            const float spoke = radius * 0.14f;
            for (const Vector2 direction : {Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, -1}}) {
                shapes.bar(centre + direction * (radius * 0.32f),
                           centre + direction * (radius * 0.78f), spoke, color);
            }
            shapes.disc(centre, radius * 0.32f, color);
            // The top mark shows how far the wheel is turned.
            shapes.bar(centre + Vector2{0, radius * 0.76f}, centre + Vector2{0, radius}, spoke,
                       ink(alpha));
            break;
        }
        case ImageShape::Ring:
            // The faint inner disc stops at 0.92, where the ring begins, so the two do not overlap
            // and darken a seam.
            shapes.disc(centre, radius * 0.92f, withAlpha(color, color.a * 0.4f));
            shapes.ring(centre, radius, radius * 0.92f, color);
            break;
        case ImageShape::Knob:
            shapes.disc(centre, radius, color);
            shapes.ring(centre, radius, radius * 0.86f, ink(alpha * 0.5f));
            break;
        case ImageShape::Circle:
            shapes.disc(centre, radius, color);
            break;
        case ImageShape::Rect:
            shapes.roundedRect(lo, hi, 0, color, fillRight);
            break;
        case ImageShape::Rounded:
            shapes.roundedRect(lo, hi, corner, color, fillRight);
            break;
    }
    if (image.look.icon != ImageIcon::None) {
        const Vector2 d = iconDirection(image.look.icon);
        // The direction turned a quarter left, which spans the arrow head's base: right (1, 0)
        // gives (0, 1).
        const Vector2 across{-d.y, d.x};
        // In a 100 by 100 rectangle this is 16: the tip lies 16 ahead of the anchor, the shaft
        // reaches 16 behind it and is 9.6 wide.
        const float size = std::min(rect.size.x, rect.size.y) * 0.16f;
        const Vector2 at = hasCaption(image) ? centre + Vector2{0, rect.size.y * 0.24f} : centre;
        shapes.triangle(at + d * size, at + across * size, at - across * size, ink(alpha));
        shapes.bar(at, at - d * size, size * 0.6f, ink(alpha));
    }
    // A slider shows how far it is pushed with a lighter fill.
    if (const auto* slider = image.getComponent<Slider>();
        slider && slider->normalizedValue() > 0) {
        // Halfway to white, so a channel of 0.2 becomes 0.6. The fill goes over the shape already
        // queued and ends at the slider's value; at 0 nothing is added.
        const Color light{0.5f + color.r * 0.5f, 0.5f + color.g * 0.5f, 0.5f + color.b * 0.5f,
                          std::min(1.0f, alpha * 1.3f)};
        shapes.roundedRect(lo, hi, corner, light, lo.x + rect.size.x * slider->normalizedValue());
    }
    flush(whiteTexture_);
}

void UiRenderer::drawLineGraph(const LineGraph& graph, float alpha) {
    const UiRect& rect = *graph.rect();
    UiShapes shapes(rect, vertices_);
    const Vector2 lo = rect.localMin();
    const Vector2 size = rect.size;
    shapes.roundedRect(lo, lo + size, std::min(12.0f, size.y * 0.1f),
                       withAlpha(graph.color, alpha));
    // The lines' box: inside the margin, below the key.
    const Vector2 boxLo = lo + Vector2{graph.margin, graph.margin};
    // At least 1 each way, so margins larger than the rectangle cannot turn the box inside out.
    const Vector2 boxSize{std::max(1.0f, size.x - 2 * graph.margin),
                          std::max(1.0f, size.y - 2 * graph.margin - graph.keyHeight)};
    const Vector2 xs = graph.xRange();
    // Maps a graph x into the box: with a range of 10 to 30, x = 15 lands a quarter of the way
    // across.
    const auto across = [&](float x) { return boxLo.x + (x - xs.x) / (xs.y - xs.x) * boxSize.x; };
    const Color shade = withAlpha(graph.spanColor, graph.spanColor.a * alpha);
    // Spans cover the rectangle's full height, margins included, and go in before the lines so
    // that the lines stay on top.
    for (const LineGraph::Span& span : graph.spans)
        shapes.roundedRect({across(span.from), lo.y}, {across(span.to), lo.y + size.y}, 0, shade);
    for (const LineGraph::Line& line : graph.lines) {
        // Each line is stretched over its own y range, so lines of different units share the box,
        // and equal heights on two lines need not mean equal values.
        const Vector2 ys = LineGraph::yRange(line);
        const auto at = [&](Vector2 p) {
            return Vector2{across(p.x), boxLo.y + (p.y - ys.x) / (ys.y - ys.x) * boxSize.y};
        };
        const Color color = withAlpha(line.color, line.color.a * alpha);
        for (const auto& run : line.runs) {
            for (std::size_t i = 1; i < run.size(); ++i) {
                // A point whose y is not finite drops both segments that touch it, which leaves a
                // gap instead of a bar to nowhere.
                if (!std::isfinite(run[i - 1].y) || !std::isfinite(run[i].y)) continue;
                shapes.bar(at(run[i - 1]), at(run[i]), graph.lineWidth, color);
            }
        }
    }
    flush(whiteTexture_);
}

void UiRenderer::drawLabel(const TextLabel& label, float alpha) {
    if (label.text.empty()) return;
    const UiRect& rect = *label.rect();
    const float scale = rect.screenScale();
    const bool bold = isCaption(label.text);
    // Glyphs are rendered at their size on screen, not stretched: a font size of 24 at scale 1.5
    // is opened at 36 px.
    int pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
    // Shrink a line that would spill out of its rectangle.
    const float room = rect.size.x * scale * 0.92f;
    // Room is 92% of the width in px. Text 230 wide in a 200 px rectangle has 184, so size 30
    // becomes 30 × 184 / 230 = 24. Shrinking stops at 6 px, even if the line is still too long.
    if (const int width = text_.measure(label.text, pixelSize, bold).first; width > room) {
        pixelSize = std::max(6, static_cast<int>(pixelSize * room / width));
    }
    const TextTexture& line = text_.line(label.text, pixelSize, bold);
    if (line.texture == 0) return;

    const Vector2 lo = rect.localMin();
    const Vector2 hi = lo + rect.size;
    // Back from texture pixels to local units, to be aligned against the rectangle's local edges.
    const Vector2 extent{line.width / scale, line.height / scale};
    Vector2 at;  // bottom left of the line, local
    // The alignment is read twice, here for the horizontal part and below for the vertical;
    // whatever is not named falls to the centre.
    switch (label.alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            at.x = lo.x;
            break;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            at.x = hi.x - extent.x;
            break;
        default:
            at.x = (lo.x + hi.x - extent.x) * 0.5f;
    }
    switch (label.alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            at.y = hi.y - extent.y;
            break;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            at.y = lo.y;
            break;
        default:
            at.y = (lo.y + hi.y - extent.y) * 0.5f;
    }

    Vector2 corners[4];  // px: bottom left, top left, top right, bottom right
    if (rect.screenRotation() == 0) {
        // Whole pixels keep unturned text sharp.
        Vector2 origin = rect.localToScreen(at);
        origin = {std::round(origin.x), std::round(origin.y)};
        // The texture's own size in px, not the scaled extent, so one texel covers one pixel.
        const auto w = static_cast<float>(line.width);
        const auto h = static_cast<float>(line.height);
        corners[0] = origin;
        corners[1] = origin + Vector2{0, h};
        corners[2] = origin + Vector2{w, h};
        corners[3] = origin + Vector2{w, 0};
    } else {
        // Each corner is transformed by itself, so the quad turns with the rectangle.
        corners[0] = rect.localToScreen(at);
        corners[1] = rect.localToScreen(at + Vector2{0, extent.y});
        corners[2] = rect.localToScreen(at + extent);
        corners[3] = rect.localToScreen(at + Vector2{extent.x, 0});
    }
    const auto quad = [this, &corners](Vector2 offset, Color c) {
        const float u[4] = {0, 0, 1, 1};
        // The first row uploaded is the top of the text, so v is 0 at the top corners and 1 at the
        // bottom ones.
        const float v[4] = {1, 0, 0, 1};
        // Two triangles that share the diagonal from bottom left to top right.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            const Vector2 p = corners[i] + offset;
            vertices_.push_back({p.x, p.y, c.r, c.g, c.b, c.a, u[i], v[i]});
        }
    };
    // A soft shadow keeps light text readable over a light backdrop.
    const float shadow = std::max(1.0f, std::round(scale * 1.5f));
    // Right and down by at least a pixel, 3 px at scale 2. It is queued before the text, so the
    // text lands on top, and one flush draws both from the same texture.
    quad({shadow, -shadow}, {0, 0, 0, alpha * 0.6f});
    quad({}, withAlpha(label.color, alpha));
    flush(line.texture);
}

}  // namespace engine
