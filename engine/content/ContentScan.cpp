/*
 * Runs the JSON parser in event mode over the text, building no values, and returns the first
 * problem met. Each event updates a stack of open containers, from which the JSON pointer of the
 * value being read can be spelled out at any moment. A handler method that returns false stops the
 * parser, having stored its problem first, and scanContent hands that problem back.
 */
#include "engine/content/ContentScan.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/JsonPointer.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The parser's own message without its "[json.exception.…] parse error at …: " prefix.
std::string parserReason(const std::string& what) {
    if (auto colon = what.rfind(": "); colon != std::string::npos) return what.substr(colon + 2);
    // A number overflow message has no colon, so "[json.exception.out_of_range.406] number
    // overflow parsing '1e999'" keeps what follows the bracket.
    if (auto bracket = what.find("] "); bracket != std::string::npos)
        return what.substr(bracket + 2);
    return what;
}

// Follows the parser's events with a stack of open containers, each knowing which of its
// members or elements is being read.
class ScanHandler {
public:
    std::optional<ContentScanProblem> problem;

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(Json::number_integer_t) { return value(); }
    bool number_unsigned(Json::number_unsigned_t) { return value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return value(); }
    bool string(Json::string_t&) { return value(); }
    bool binary(Json::binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& name) {
        // Keys are reported only inside an object, so the stack is not empty here and its top is
        // that object.
        open_.back().key = name;
        open_.back().hasKey = true;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        ContentScanProblem found;
        found.pointer = currentPointer();
        // In {"a":1e999} ten characters have been read when the number ends, so 10 - 5 gives
        // offset 5.
        if (e.id == 406) {
            // A number too large for a double: point at its first character.
            found.offset = position >= token.size() ? position - token.size() : 0;
            found.expected = "a finite number (" + parserReason(e.what()) + ")";
        } else {
            // The position counts the offending character itself.
            found.offset = position > 0 ? position - 1 : 0;
            found.expected = "valid JSON (" + parserReason(e.what()) + ")";
        }
        problem = std::move(found);
        return false;
    }

private:
    struct Container {
        bool array;
        std::size_t index = 0;  // arrays: the element being read
        std::string key;        // objects: the member being read
        bool hasKey = false;
    };

    // Marks one value as finished: an array moves on to its next index, and an object has no
    // current member until the next key. A root value has no container to update.
    bool value() {
        if (open_.empty()) return true;
        Container& c = open_.back();
        if (c.array) {
            ++c.index;
        } else {
            c.hasKey = false;
        }
        return true;
    }

    bool open(bool array) {
        // Tested before pushing, so 64 containers may be open and the 65th is refused, with the
        // pointer naming that one.
        if (open_.size() == maxContentDepth) {
            problem = ContentScanProblem{
                std::nullopt, currentPointer(),
                "at most " + std::to_string(maxContentDepth) + " levels of nesting, found deeper"};
            return false;
        }
        open_.push_back(Container{array, 0, {}, false});
        return true;
    }

    bool close() {
        // The closed container is itself a finished value of its parent, so in [[1],x the error at
        // x is placed at /1.
        open_.pop_back();
        return value();
    }

    std::string currentPointer() const {
        std::string pointer;
        for (const Container& c : open_) {
            // Between members no key is current, so the error after the comma in {"a":1,} is
            // placed at the object itself.
            if (!c.array && !c.hasKey) continue;
            pointer += '/';
            pointer += c.array ? std::to_string(c.index) : pointerToken(c.key);
        }
        return pointer;
    }

    std::vector<Container> open_;
};

}  // namespace

std::optional<ContentScanProblem> scanContent(std::string_view text) {
    ScanHandler handler;
    // Strict parsing also refuses text left over after the root value.
    const bool ok = Json::sax_parse(text, &handler, Json::input_format_t::json, /*strict=*/true,
                                    /*ignore_comments=*/true);
    if (ok) return std::nullopt;
    if (handler.problem) return handler.problem;
    // Covers a parser failure that left no problem in the handler.
    return ContentScanProblem{std::nullopt, "", "valid JSON"};
}

}  // namespace engine
