#pragma once
// A JSON value that remembers the line it starts on, so a scenario file's faults can name the
// line. The parser takes strict JSON only (RFC 8259) and is safe on any input: nesting deeper
// than maxDepth, a repeated member name, a number outside a double's range, a control character
// in a string or a lone surrogate escape are refused; the only exception it throws is
// ScenarioError.
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ScenarioJson {
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };
    struct Member;

    static constexpr int maxDepth = 32;  // arrays and objects inside each other

    static ScenarioJson parse(std::string_view text);

    Type type = Type::Null;
    int line = 1;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<ScenarioJson> elements;  // Array
    std::vector<Member> members;         // Object, in file order

    bool isNull() const { return type == Type::Null; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    // A number with no fractional part.
    bool isWholeNumber() const;
    // The member's value, or nullptr when this is not an object or has no such member.
    const ScenarioJson* find(std::string_view name) const;
    // What the value is, for messages: "the number 1.5", "the text \"abc\"", "an object".
    std::string describe() const;
};

struct ScenarioJson::Member {
    std::string name;
    int line = 1;  // of the name
    ScenarioJson value;
};

// The shortest text that reads back as `value` ("30", "0.1", "1e+300").
std::string formatNumber(double value);
// `text` in double quotes, for messages.
std::string inQuotes(std::string_view text);

}  // namespace app
