#pragma once
// One value of a content file, with the file's name and the value's JSON pointer, so every
// reading helper can refuse a bad value with a ContentError that says where it is.
//
//   ContentNode track = ContentDocument::load(path).root();
//   track.allowOnly({"name", "ground", "barriers"});
//   for (const ContentNode& barrier : track.array("barriers")) {
//       Vector3 size = barrier.vector3("size");                              // required
//       float yaw = float(barrier.number("yawDegrees", 0.0, NumberRange::between(-360, 360)));
//   }
//
// Required readers throw when the member is missing; the ones taking a fallback return it
// when the member is missing (a member that is present must still be valid; null counts as
// present). Vectors are arrays of 3 numbers, each within the range given; colours are "#rrggbb",
// "#rrggbbaa" or arrays of 3 or 4 numbers from 0 to 1. No number is accepted outside the float
// range (see NumberRange).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/NumberRange.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

class ContentNode {
public:
    ContentNode(std::shared_ptr<const nlohmann::json> document,
                std::shared_ptr<const std::string> file);

    const std::string& file() const { return *file_; }
    const std::string& pointer() const { return pointer_; }
    const nlohmann::json& json() const { return *value_; }

    // Refuses the value: "<file>: <pointer>: expected <expected>, found <value>".
    [[noreturn]] void fail(std::string_view expected) const;

    // Members (this node must be an object).
    bool has(std::string_view key) const;
    ContentNode member(std::string_view key) const;
    std::optional<ContentNode> optionalMember(std::string_view key) const;
    // The member names of this object, sorted.
    std::vector<std::string> memberNames() const;
    // Refuses a member not in the list: catches misspelt keys that would silently fall back.
    void allowOnly(std::initializer_list<std::string_view> keys) const;

    // This node as an array, with bounds on its length.
    std::vector<ContentNode> elements(std::size_t minCount = 0,
                                      std::size_t maxCount = SIZE_MAX) const;
    std::vector<ContentNode> array(std::string_view key, std::size_t minCount = 0,
                                   std::size_t maxCount = SIZE_MAX) const;

    // This node as a value.
    double asNumber(NumberRange range = {}) const;
    int asInteger(NumberRange range = {}) const;
    std::string asString() const;
    bool asBoolean() const;
    Vector3 asVector3(NumberRange range = {}) const;  // the range of each component
    Color asColor() const;

    // Members as values.
    double number(std::string_view key, NumberRange range = {}) const;
    double number(std::string_view key, double fallback, NumberRange range = {}) const;
    int integer(std::string_view key, NumberRange range = {}) const;
    int integer(std::string_view key, int fallback, NumberRange range = {}) const;
    std::string string(std::string_view key) const;
    std::string string(std::string_view key, std::string fallback) const;
    bool boolean(std::string_view key) const;
    bool boolean(std::string_view key, bool fallback) const;
    Vector3 vector3(std::string_view key, NumberRange range = {}) const;
    Vector3 vector3(std::string_view key, Vector3 fallback, NumberRange range = {}) const;
    Color color(std::string_view key) const;
    Color color(std::string_view key, Color fallback) const;
    // A string that must be one of `choices`; returns its index.
    std::size_t choice(std::string_view key, std::initializer_list<std::string_view> choices) const;

private:
    ContentNode(const ContentNode& parent, const nlohmann::json& value, std::string pointer);
    [[noreturn]] void failMissing(std::string_view key, std::string_view expected) const;
    const nlohmann::json* find(std::string_view key) const;
    void requireObject() const;

    std::shared_ptr<const nlohmann::json> document_;
    std::shared_ptr<const std::string> file_;
    const nlohmann::json* value_;
    std::string pointer_;
};

}  // namespace engine
