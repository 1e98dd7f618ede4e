#pragma once
// Text lines rendered by SDL2_ttf into GL textures, kept while they are drawn. A label that
// does not change costs one texture bind per frame; lines unused for a while are freed.
// Needs a current GL context for its whole life.
#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>
#include <epoxy/gl.h>

namespace engine {

// The regular and bold faces shipped with the fonts-dejavu-core package.
inline constexpr const char* regularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* boldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct TextTexture {
    GLuint texture = 0;  // white glyphs, coverage in alpha
    int width = 0;       // px
    int height = 0;      // px
};

class TextCache {
public:
    // Throws std::runtime_error naming the font file when a face cannot be opened.
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Width and height in px of `text` at `pixelSize`, without rendering it.
    std::pair<int, int> measure(const std::string& text, int pixelSize, bool bold);
    // The texture for `text`; empty (texture 0) for an empty line.
    const TextTexture& line(const std::string& text, int pixelSize, bool bold);
    // Frees lines not drawn for `unusedFrames` calls.
    void endFrame(int unusedFrames = 120);
    // Lines with a texture now.
    std::size_t size() const { return lines_.size(); }

private:
    using Key = std::tuple<std::string, int, bool>;
    struct Entry {
        TextTexture text;
        long lastUsed = 0;
    };
    TTF_Font* font(int pixelSize, bool bold);

    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry> lines_;
    long frame_ = 0;
};

}  // namespace engine
