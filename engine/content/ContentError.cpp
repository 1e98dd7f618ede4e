/*
 * Builds the message of a refused content file and keeps its parts for the getters; each way of
 * making an error ends in the private constructor.
 */
#include "engine/content/ContentError.h"

namespace engine {
namespace {

// With an empty pointer the middle part drops out, as in "a.json: expected an object".
std::string describe(const std::string& file, const std::string& pointer,
                     const std::string& expected) {
    return file + ": " + (pointer.empty() ? "" : pointer + ": ") + "expected " + expected;
}

}  // namespace

// Passes copies on, because describe() reads the same strings and the order in which arguments are
// evaluated is not fixed.
ContentError::ContentError(std::string file, std::string pointer, std::string expected)
    : ContentError(file, pointer, expected, describe(file, pointer, expected)) {}

ContentError::ContentError(std::string file, std::string pointer, std::string expected,
                           std::string message)
    : std::runtime_error(std::move(message)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      expected_(std::move(expected)) {}

ContentError ContentError::unreadable(std::string file, const std::string& reason) {
    std::string message = file + ": cannot be read (" + reason + ")";
    return ContentError(std::move(file), "", "a readable file", std::move(message));
}

ContentError ContentError::located(std::string file, std::size_t line, std::size_t column,
                                   std::string pointer, std::string expected) {
    // The place goes into the message only; file() still returns the plain name. Built before the
    // moves below empty the strings.
    std::string message =
        describe(file + ": line " + std::to_string(line) + ", column " + std::to_string(column),
                 pointer, expected);
    return ContentError(std::move(file), std::move(pointer), std::move(expected),
                        std::move(message));
}

}  // namespace engine
