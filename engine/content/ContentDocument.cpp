#include "engine/content/ContentDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentError.h"

namespace engine {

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
    try {
        auto json = std::make_shared<const nlohmann::json>(
            nlohmann::json::parse(text, nullptr, true, true));
        return ContentDocument(std::move(json),
                               std::make_shared<const std::string>(std::move(source)));
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset points just past the offending character.
        const std::size_t offset = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string detail = e.what();
        if (auto colon = detail.rfind(": "); colon != std::string::npos)
            detail = detail.substr(colon + 2);
        throw ContentError::syntax(std::move(source), line, column, detail);
    }
}

}  // namespace engine
