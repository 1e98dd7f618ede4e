#pragma once
// A content file refused on load. The message names the file, the JSON pointer of the bad
// value and what was expected there:
//   content/tracks/test_track.json: /barriers/3/size: expected an array of 3 numbers, found [1,2]
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string pointer, std::string expected);

    // The file cannot be opened or read.
    static ContentError unreadable(std::string file, const std::string& reason);
    // Refused while the text was read, at a place in it; line and column count from 1:
    //   cars/x.json: line 3, column 12: /body/mass: expected a finite number (…)
    static ContentError located(std::string file, std::size_t line, std::size_t column,
                                std::string pointer, std::string expected);

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }  // "" for the whole document
    const std::string& expected() const { return expected_; }

private:
    ContentError(std::string file, std::string pointer, std::string expected, std::string message);

    std::string file_, pointer_, expected_;
};

}  // namespace engine
