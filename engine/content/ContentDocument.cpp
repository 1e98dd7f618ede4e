#include "engine/content/ContentDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/ContentScan.h"

namespace engine {
namespace {

struct TextPlace {
    std::size_t line = 1, column = 1;
};

TextPlace placeOf(std::string_view text, std::size_t offset) {
    TextPlace place;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

}  // namespace

ContentDocument ContentDocument::load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw ContentError::unreadable(name, "it is a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError::unreadable(name, std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ContentError::unreadable(name, std::strerror(errno));
    return parse(text.str(), name);
}

ContentDocument ContentDocument::parse(std::string_view text, std::string source) {
    // The scan refuses what the tree must never hold (nesting past the limit) and places every
    // parse error; only a text it passes is built into a tree.
    if (auto problem = scanContent(text)) {
        if (!problem->offset)
            throw ContentError(std::move(source), problem->pointer, problem->expected);
        const TextPlace place = placeOf(text, *problem->offset);
        throw ContentError::located(std::move(source), place.line, place.column, problem->pointer,
                                    problem->expected);
    }
    try {
        auto json = std::make_shared<const nlohmann::json>(
            nlohmann::json::parse(text, nullptr, true, true));
        return ContentDocument(std::move(json),
                               std::make_shared<const std::string>(std::move(source)));
    } catch (const nlohmann::json::exception& e) {
        // The scan read the same text; this is only a safety net.
        throw ContentError(std::move(source), "", std::string("valid JSON (") + e.what() + ")");
    }
}

}  // namespace engine
