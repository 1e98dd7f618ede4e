/*
 * Reads typed values out of a parsed JSON tree and refuses whatever does not match. A node is a
 * pointer to one value together with its JSON pointer, and child nodes extend that path, so an
 * error can name the exact member. asNumber() and its siblings check and convert the node's own
 * value; the getters that take a key look the member up and pass it to them. fail() and
 * failMissing() throw, and the code after a call to them relies on that.
 */
#include "engine/content/ContentNode.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonPointer.h"

namespace engine {
namespace {

const std::string vectorExpected = "an array of 3 numbers";
constexpr const char* colorExpected =
    "a colour: \"#rrggbb\", \"#rrggbbaa\" or an array of 3 or 4 numbers from 0 to 1";

// Cuts to 37 characters plus three dots, so that a large array or object adds at most 40 to the
// message.
std::string shortText(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string numberExpected(const char* noun, const NumberRange& range) {
    return std::string(noun) + range.describe();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// value_ is taken from the member, since the parameter has been moved from; document_ therefore
// has to be declared before value_.
ContentNode::ContentNode(std::shared_ptr<const nlohmann::json> document,
                         std::shared_ptr<const std::string> file)
    : document_(std::move(document)), file_(std::move(file)), value_(document_.get()) {}

// Shares ownership of the whole tree, so value_ stays valid even when the parent node or the
// document object is gone. The value has to lie inside that tree.
ContentNode::ContentNode(const ContentNode& parent, const nlohmann::json& value,
                         std::string pointer)
    : document_(parent.document_),
      file_(parent.file_),
      value_(&value),
      pointer_(std::move(pointer)) {}

void ContentNode::fail(std::string_view expected) const {
    throw ContentError(*file_, pointer_, std::string(expected) + ", found " + shortText(*value_));
}

// The pointer names the member that is absent, not the object that lacks it: in /body a missing
// mass gives /body/mass.
void ContentNode::failMissing(std::string_view key, std::string_view expected) const {
    throw ContentError(*file_, pointer_ + "/" + pointerToken(key),
                       std::string(expected) + ", found nothing");
}

void ContentNode::requireObject() const {
    if (!value_->is_object()) fail("an object");
}

// A member whose value is null is still found, so has() is true for it and the getters with a
// fallback refuse it instead of using the fallback.
const nlohmann::json* ContentNode::find(std::string_view key) const {
    requireObject();
    auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

bool ContentNode::has(std::string_view key) const {
    return find(key) != nullptr;
}

ContentNode ContentNode::member(std::string_view key) const {
    const nlohmann::json* v = find(key);
    if (!v) failMissing(key, "a value");
    return ContentNode(*this, *v, pointer_ + "/" + pointerToken(key));
}

std::optional<ContentNode> ContentNode::optionalMember(std::string_view key) const {
    const nlohmann::json* v = find(key);
    if (!v) return std::nullopt;
    return ContentNode(*this, *v, pointer_ + "/" + pointerToken(key));
}

// The names come in the order nlohmann::json keeps them, sorted by key and not as in the file.
std::vector<std::string> ContentNode::memberNames() const {
    requireObject();
    std::vector<std::string> names;
    for (auto it = value_->begin(); it != value_->end(); ++it) names.push_back(it.key());
    return names;
}

// Stops at the first key not in the list. The error points at that member and gives the known
// ones, as in "expected no such member (known: size, mass), found 3".
void ContentNode::allowOnly(std::initializer_list<std::string_view> keys) const {
    requireObject();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || it.key() == k;
        if (known) continue;
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        ContentNode(*this, it.value(), pointer_ + "/" + pointerToken(it.key()))
            .fail("no such member (known: " + list + ")");
    }
}

// Both limits are inclusive, and SIZE_MAX as maxCount means no upper limit. The text is put
// together only when the check fails.
std::vector<ContentNode> ContentNode::elements(std::size_t minCount, std::size_t maxCount) const {
    auto expected = [&] {
        if (minCount == 0 && maxCount == SIZE_MAX) return std::string("an array");
        if (minCount == maxCount) return "an array of " + std::to_string(minCount) + " elements";
        if (maxCount == SIZE_MAX)
            return "an array of at least " + std::to_string(minCount) + " elements";
        return "an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
               " elements";
    };
    if (!value_->is_array() || value_->size() < minCount || value_->size() > maxCount)
        fail(expected());
    std::vector<ContentNode> out;
    out.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i)
        out.push_back(ContentNode(*this, (*value_)[i], pointer_ + "/" + std::to_string(i)));
    return out;
}

std::vector<ContentNode> ContentNode::array(std::string_view key, std::size_t minCount,
                                            std::size_t maxCount) const {
    if (!has(key)) failMissing(key, "an array");
    return member(key).elements(minCount, maxCount);
}

// The type is tested first, because get<double>() on a value that is no number throws the
// library's own exception, without file or pointer.
double ContentNode::asNumber(NumberRange range) const {
    if (!value_->is_number() || !range.contains(value_->get<double>()))
        fail(numberExpected("a number", range));
    return value_->get<double>();
}

int ContentNode::asInteger(NumberRange range) const {
    // A float without a fraction counts as whole: 3.0 gives 3, while 3.5 is refused.
    const bool whole =
        value_->is_number_integer() ||
        (value_->is_number_float() && std::trunc(value_->get<double>()) == value_->get<double>());
    // The limit on the magnitude keeps the cast below within a 32-bit int.
    if (!whole || !range.contains(value_->get<double>()) ||
        std::fabs(value_->get<double>()) > 2147483647.0) {
        fail(numberExpected("an integer", range));
    }
    return static_cast<int>(value_->get<double>());
}

std::string ContentNode::asString() const {
    if (!value_->is_string()) fail("a string");
    return value_->get<std::string>();
}

bool ContentNode::asBoolean() const {
    if (!value_->is_boolean()) fail("true or false");
    return value_->get<bool>();
}

// The range holds for each of the three numbers, and one bad entry refuses the whole array.
Vector3 ContentNode::asVector3(NumberRange range) const {
    const std::string expected = vectorExpected + range.describe();
    if (!value_->is_array() || value_->size() != 3) fail(expected);
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const nlohmann::json& e = (*value_)[i];
        if (!e.is_number() || !range.contains(e.get<double>())) fail(expected);
        v[i] = static_cast<float>(e.get<double>());
    }
    return {v[0], v[1], v[2]};
}

Color ContentNode::asColor() const {
    if (value_->is_string()) {
        const std::string text = value_->get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each step reads the two digits after text[i]: "#ff8000" gives 255/255, 128/255 and
            // 0/255 for i = 0, 2 and 4. Alpha keeps its 1 unless the text has nine characters.
            for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
                const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
                ok = ok && hi >= 0 && lo >= 0;
                if (ok) c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {c[0], c[1], c[2], c[3]};
        }
        fail(colorExpected);
    }
    if (!value_->is_array() || value_->size() < 3 || value_->size() > 4) fail(colorExpected);
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value_->size(); ++i) {
        const nlohmann::json& e = (*value_)[i];
        if (!e.is_number() || e.get<double>() < 0.0 || e.get<double>() > 1.0) fail(colorExpected);
        c[i] = e.get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

double ContentNode::number(std::string_view key, NumberRange range) const {
    // member() would say only "a value", so the absence is reported here with the type and range.
    if (!has(key)) failMissing(key, numberExpected("a number", range));
    return member(key).asNumber(range);
}

// The fallback is returned as given, without a check against the range; a member that is present
// but wrong still fails.
double ContentNode::number(std::string_view key, double fallback, NumberRange range) const {
    return has(key) ? member(key).asNumber(range) : fallback;
}

int ContentNode::integer(std::string_view key, NumberRange range) const {
    if (!has(key)) failMissing(key, numberExpected("an integer", range));
    return member(key).asInteger(range);
}

int ContentNode::integer(std::string_view key, int fallback, NumberRange range) const {
    return has(key) ? member(key).asInteger(range) : fallback;
}

std::string ContentNode::string(std::string_view key) const {
    if (!has(key)) failMissing(key, "a string");
    return member(key).asString();
}

std::string ContentNode::string(std::string_view key, std::string fallback) const {
    return has(key) ? member(key).asString() : fallback;
}

bool ContentNode::boolean(std::string_view key) const {
    if (!has(key)) failMissing(key, "true or false");
    return member(key).asBoolean();
}

bool ContentNode::boolean(std::string_view key, bool fallback) const {
    return has(key) ? member(key).asBoolean() : fallback;
}

Vector3 ContentNode::vector3(std::string_view key, NumberRange range) const {
    if (!has(key)) failMissing(key, vectorExpected + range.describe());
    return member(key).asVector3(range);
}

Vector3 ContentNode::vector3(std::string_view key, Vector3 fallback, NumberRange range) const {
    return has(key) ? member(key).asVector3(range) : fallback;
}

Color ContentNode::color(std::string_view key) const {
    if (!has(key)) failMissing(key, colorExpected);
    return member(key).asColor();
}

Color ContentNode::color(std::string_view key, Color fallback) const {
    return has(key) ? member(key).asColor() : fallback;
}

// Gives the position of the member's text in choices: with "box" and "sphere" the value "sphere"
// gives 1. The comparison is exact, case included, and a value that is no string fails like an
// unknown one.
std::size_t ContentNode::choice(std::string_view key,
                                std::initializer_list<std::string_view> choices) const {
    std::string expected = "one of";
    for (std::string_view c : choices) expected += " \"" + std::string(c) + "\"";
    if (!has(key)) failMissing(key, expected);
    const ContentNode value = member(key);
    if (value.json().is_string()) {
        std::size_t index = 0;
        for (std::string_view c : choices) {
            if (value.json().get<std::string>() == c) return index;
            ++index;
        }
    }
    value.fail(expected);
}

}  // namespace engine
