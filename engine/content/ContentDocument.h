#pragma once
// A parsed content file. JSON with // and /* */ comments allowed, so content can explain
// itself. Loading refuses a missing or unreadable file and bad JSON with a ContentError.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/content/ContentNode.h"

namespace engine {

class ContentDocument {
public:
    static ContentDocument load(const std::filesystem::path& file);
    // Text from elsewhere (tests, generated content); `source` names it in errors.
    static ContentDocument parse(std::string_view text, std::string source);

    ContentNode root() const { return ContentNode(json_, source_); }
    const std::string& source() const { return *source_; }

private:
    ContentDocument(std::shared_ptr<const nlohmann::json> json,
                    std::shared_ptr<const std::string> source)
        : json_(std::move(json)), source_(std::move(source)) {}

    std::shared_ptr<const nlohmann::json> json_;
    std::shared_ptr<const std::string> source_;
};

}  // namespace engine
