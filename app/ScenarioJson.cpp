/*
 * Parses JSON text by recursive descent into a tree of ScenarioJson values. One cursor and one
 * line count are shared by the parse methods: each starts on the character its caller has just
 * peeked at and leaves the cursor right behind what it consumed. Faults go through one throwing
 * method, so a message carries the line the cursor has reached. The remaining functions query a
 * finished tree or format values for messages.
 */
#include "app/ScenarioJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "app/ScenarioError.h"

namespace app {
namespace {

// Single use: the cursor is not rewound after document(). The reader only views the text, so the
// text must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Accepts exactly one value with white space around it. For "{} x" the value ends after "}"
    // and the x is refused here; an empty text already fails in parseValue.
    ScenarioJson document() {
        ScenarioJson value = parseValue(0);
        skipSpace();
        if (pos_ < text_.size())
            fail("expected the end of the file after the value, found " + here());
        return value;
    }

private:
    // Reports the line of the cursor, not the line a value began on. A missing comma is therefore
    // reported at the next token, after any newlines skipped to reach it.
    [[noreturn]] void fail(const std::string& reason) const { throw ScenarioError(line_, reason); }

    // The next character as a message shows it.
    std::string here() const {
        if (pos_ >= text_.size()) return "the end of the file";
        // Plain char may be signed, and a negative value would index hex out of range below. A
        // byte of 0xc3 gives 12 and 3, shown as "byte 0xc3".
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
        static const char* hex = "0123456789abcdef";
        return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no character the grammar looks for, so callers need no separate
    // end check. A real NUL byte looks the same; where that matters, atEnd() decides.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // The only place that counts lines. That is enough because no token can contain a raw newline:
    // parseString refuses control characters. "\r\n" counts once.
    void skipSpace() {
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++pos_;
        }
    }

    void expect(char c, const char* after) {
        skipSpace();
        if (peek() != c) fail(std::string("expected '") + c + "' " + after + ", found " + here());
        ++pos_;
    }

    ScenarioJson parseValue(int depth) {
        skipSpace();
        ScenarioJson value;
        // Taken after skipSpace, so blank lines ahead of the value are already counted.
        value.line = line_;
        switch (peek()) {
            case '{':
                enter(depth);
                parseObject(value, depth + 1);
                break;
            case '[':
                enter(depth);
                parseArray(value, depth + 1);
                break;
            case '"':
                value.type = ScenarioJson::Type::String;
                value.string = parseString();
                break;
            case 't':
                literal("true");
                value.type = ScenarioJson::Type::Boolean;
                value.boolean = true;
                break;
            case 'f':
                literal("false");
                value.type = ScenarioJson::Type::Boolean;
                break;
            case 'n':
                // The value starts out with type Null, so nothing needs to be set.
                literal("null");
                break;
            default:
                if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                    value.type = ScenarioJson::Type::Number;
                    value.number = parseNumber();
                } else {
                    fail("expected a value, found " + here());
                }
        }
        return value;
    }

    // Bounds the recursion, and so the call stack. The depth is the number of containers already
    // open: the outermost passes 0, the 32nd passes 31, and the 33rd arrives with 32 and is
    // refused.
    void enter(int depth) const {
        if (depth >= ScenarioJson::maxDepth)
            fail("nested deeper than " + std::to_string(ScenarioJson::maxDepth) + " levels");
    }

    // Does not look at what follows the word. In "nullx" the x is left for the caller, which
    // refuses it where it expects a separator or the end.
    void literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) fail("expected a value, found " + here());
        pos_ += word.size();
    }

    // The depth passed in is the one for the member values, already one more than the object's
    // own.
    void parseObject(ScenarioJson& object, int depth) {
        object.type = ScenarioJson::Type::Object;
        ++pos_;  // '{'
        skipSpace();
        // The empty object is handled before the loop, so that after a comma the loop can insist
        // on another name; {"a":1,} fails at the "}".
        if (peek() == '}') {
            ++pos_;
            return;
        }
        while (true) {
            skipSpace();
            if (peek() != '"') fail("expected a member name in quotes, found " + here());
            ScenarioJson::Member member;
            member.line = line_;
            member.name = parseString();
            for (const ScenarioJson::Member& earlier : object.members) {
                if (earlier.name == member.name)
                    fail("the member \"" + member.name + "\" appears twice (first on line " +
                         std::to_string(earlier.line) + ")");
            }
            expect(':', "after a member name");
            member.value = parseValue(depth);
            object.members.push_back(std::move(member));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return;
            }
            fail("expected ',' or '}' after a member, found " + here());
        }
    }

    // Works like parseObject. In [1,] the comma leads back to parseValue, which refuses the "]".
    void parseArray(ScenarioJson& array, int depth) {
        array.type = ScenarioJson::Type::Array;
        ++pos_;  // '['
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return;
        }
        while (true) {
            array.elements.push_back(parseValue(depth));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return;
            }
            fail("expected ',' or ']' after an element, found " + here());
        }
    }

    // Skips a run of digits and returns its length; zero tells the caller that a required digit is
    // absent.
    std::size_t digits() {
        const std::size_t start = pos_;
        while (peek() >= '0' && peek() <= '9') ++pos_;
        return pos_ - start;
    }

    // Walks the JSON grammar first and converts afterwards, because from_chars alone has other
    // rules: it would also take "inf" or "nan".
    double parseNumber() {
        const std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        // A leading zero stands alone. In "01" the number ends after the 0, and the caller then
        // refuses the 1.
        if (peek() == '0') {
            ++pos_;
        } else if (digits() == 0) {
            fail("expected a digit in a number, found " + here());
        }
        if (peek() == '.') {
            ++pos_;
            if (digits() == 0) fail("expected a digit after the decimal point, found " + here());
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (digits() == 0) fail("expected a digit in the exponent, found " + here());
        }
        const std::string_view number = text_.substr(start, pos_ - start);
        double value = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars reports overflow and underflow alike; only overflow is a fault (1e-400 is
        // as good as 0).
        if (ec == std::errc::result_out_of_range && decimalExponent(number) < 0) return 0.0;
        if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(value))
            fail("the number " + std::string(number) + " is too large");
        return value;
    }

    // The power of ten of a number's first significant digit (saturating; 0 for zero).
    static long long decimalExponent(std::string_view number) {
        // The written exponent alone does not tell the size, so the digits count too. For
        // "0.0012e2" the two zeros after the point give -2, the 1 gives -3, and e2 makes it -1, as
        // the value is 0.12. For "123" the 2 and the 3 each add one, giving 2.
        long long exponent = 0;
        bool seenDigit = false, afterPoint = false;
        std::size_t i = 0;
        for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
            const char c = number[i];
            if (c == '.') {
                afterPoint = true;
            } else if (c >= '0' && c <= '9') {
                if (!seenDigit && c == '0') {
                    if (afterPoint) --exponent;
                    continue;
                }
                if (!seenDigit) {
                    seenDigit = true;
                    if (afterPoint) --exponent;
                } else if (!afterPoint) {
                    ++exponent;
                }
            }
        }
        if (!seenDigit) return 0;
        // Digits are dropped once power reaches a thousand million, so it stays below ten thousand
        // million and cannot overflow, however long the exponent is. Without an exponent, i is
        // already at the end and the loop does not run.
        long long power = 0;
        bool negative = false;
        for (++i; i < number.size(); ++i) {
            if (number[i] == '-') negative = true;
            if (number[i] >= '0' && number[i] <= '9' && power < 1'000'000'000)
                power = power * 10 + (number[i] - '0');
        }
        return exponent + (negative ? -power : power);
    }

    // Starts on the first digit after the u. "00e9" runs through 0, 0, 14 and 14 * 16 + 9 = 233.
    // At the end of the text peek() gives '\0', which is no hex digit and fails.
    unsigned hex4() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                fail("expected four hex digits after \\u, found " + here());
            }
            code = code * 16 + digit;
            ++pos_;
        }
        return code;
    }

    // The first byte carries the length mark and the top bits, each later byte six more bits. 0xe9
    // becomes 0xc3 (0xe9 >> 6 is 3) and 0xa9 (the low six bits are 0x29). Surrogates do not get
    // here, as escapedCodePoint refuses or combines them.
    static void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    std::uint32_t escapedCodePoint() {
        const unsigned first = hex4();
        if (first >= 0xdc00 && first <= 0xdfff) fail("a \\u escape holds a lone low surrogate");
        if (first < 0xd800 || first > 0xdbff) return first;
        if (text_.substr(pos_, 2) != "\\u") fail("a high surrogate escape has no low surrogate");
        pos_ += 2;
        const unsigned second = hex4();
        if (second < 0xdc00 || second > 0xdfff)
            fail("a high surrogate escape has no low surrogate");
        return 0x10000 + ((first - 0xd800) << 10) + (second - 0xdc00);
    }

    // Returns the decoded text, without the quotes. Bytes from 0x80 up are copied as they stand.
    std::string parseString() {
        ++pos_;  // opening quote
        std::string out;
        while (true) {
            // Needs atEnd(), as peek() could not tell the end from a NUL byte.
            if (atEnd()) fail("a text in quotes does not end");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                fail("a text in quotes holds a control character (" + here() +
                     "); write it as an escape");
            ++pos_;
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = peek();
            ++pos_;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    appendUtf8(out, escapedCodePoint());
                    break;
                default:
                    // Steps back so that here() shows the escape character itself. After a
                    // backslash that ends the text, this also brings the cursor back from one past
                    // the end.
                    --pos_;
                    fail("unknown escape \\" + here() + " in a text in quotes");
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

// The tree owns copies of its strings, so the text may go once this returns.
ScenarioJson ScenarioJson::parse(std::string_view text) {
    return Reader(text).document();
}

// True for 3, 3.0 and 3e0, but also for 1e300: a caller that converts to an integer type must
// check the range itself.
bool ScenarioJson::isWholeNumber() const {
    return type == Type::Number && std::trunc(number) == number;
}

// The pointer leads into this value's own members, so it lasts only as long as they stay
// unchanged.
const ScenarioJson* ScenarioJson::find(std::string_view name) const {
    for (const Member& member : members) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

std::string ScenarioJson::describe() const {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Boolean:
            return boolean ? "true" : "false";
        case Type::Number:
            return "the number " + formatNumber(number);
        case Type::String:
            return "the text \"" + string + "\"";
        case Type::Array:
            return "a list";
        case Type::Object:
            return "an object";
    }
    // Reached only if type holds something other than the named enumerators.
    return "a value";
}

// to_chars writes no terminating NUL, so the length comes from ptr. The shortest form of a double
// takes at most 24 characters, which fits the buffer.
std::string formatNumber(double value) {
    char text[32];
    const auto [ptr, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, ptr) : std::string("?");
}

// Adds the quotes only; quotes or control characters inside the text are not escaped.
std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace app
