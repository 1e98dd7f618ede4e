/*
 * Turns strings into GL textures of white glyphs and keeps both the opened fonts and the finished
 * textures in maps. line() stamps an entry with the current frame count and renders only while the
 * entry has no texture; endFrame() advances the count and drops entries whose stamp has grown old.
 * measure() shares the fonts but leaves the lines alone, so a size can be tried without uploading
 * anything. The count is in calls of endFrame(), so call it once a frame, after the drawing.
 */
#include "engine/render/gl/TextCache.h"

#include <stdexcept>

namespace engine {

TextCache::TextCache() {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL2_ttf could not start: ") + TTF_GetError());
    }
    try {
        // Open both faces now so a missing font shows at start, not on the first label.
        font(24, false);
        font(24, true);
    } catch (...) {
        // The destructor does not run when the constructor throws, so an opened face and the
        // library are released here.
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
        TTF_Quit();
        throw;
    }
}

TextCache::~TextCache() {
    for (auto& [key, entry] : lines_) glDeleteTextures(1, &entry.text.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    const char* file = bold ? boldFontFile : regularFontFile;
    TTF_Font* opened = TTF_OpenFont(file, pixelSize);
    if (!opened) {
        throw std::runtime_error(std::string("cannot open the UI font ") + file + ": " +
                                 TTF_GetError() + " (install fonts-dejavu-core)");
    }
    fonts_.emplace(key, opened);
    return opened;
}

std::pair<int, int> TextCache::measure(const std::string& text, int pixelSize, bool bold) {
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font(pixelSize, bold), text.c_str(), &width, &height) != 0) return {0, 0};
    return {width, height};
}

const TextTexture& TextCache::line(const std::string& text, int pixelSize, bool bold) {
    // Map entries do not move, so the returned reference holds until endFrame() erases the entry.
    // A failed render leaves texture 0 and is tried again at the next call.
    Entry& entry = lines_[Key{text, pixelSize, bold}];
    entry.lastUsed = frame_;
    if (entry.text.texture != 0 || text.empty()) return entry.text;

    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font(pixelSize, bold), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return entry.text;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!pixels) return entry.text;

    glGenTextures(1, &entry.text.texture);
    glBindTexture(GL_TEXTURE_2D, entry.text.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Counted in pixels of 4 bytes, so padded rows upload straight; it is global state, hence the
    // reset below.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels->pitch / 4);
    // RGBA32 is R, G, B, A in memory whatever the byte order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->w, pixels->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.text.width = pixels->w;
    entry.text.height = pixels->h;
    SDL_FreeSurface(pixels);
    return entry.text;
}

void TextCache::endFrame(int unusedFrames) {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With 120, a line last used at count 10 stays at 130 and goes at 131.
        if (frame_ - it->second.lastUsed > unusedFrames) {
            glDeleteTextures(1, &it->second.text.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
