#pragma once
// A first pass over a content file's text, before its value tree is built.
//
// It refuses nesting deeper than maxContentDepth: a value nested thousands of levels deep
// exhausts the stack wherever the tree is walked recursively (quoting a bad value walks it).
// And it places what the parser refuses (bad syntax, a number too large for a double) at a
// byte offset and at the JSON pointer of the value being read, which the parser alone does not
// say for every error.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t maxContentDepth = 64;

struct ContentScanProblem {
    std::optional<std::size_t> offset;  // byte offset of the offending text, when known
    std::string pointer;                // JSON pointer of the value being read ("" the root)
    std::string expected;               // "valid JSON (…)", "at most 64 levels of nesting, …"
};

// Nothing when the text is JSON (comments allowed) no deeper than maxContentDepth.
std::optional<ContentScanProblem> scanContent(std::string_view text);

}  // namespace engine
