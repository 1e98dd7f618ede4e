/*
 * Reads the command line from left to right, storing each option as it is met, so a repeated
 * option keeps its last value and those before a refused one stay stored.
 */
#include "tests/reliability/ProgramOptions.h"

#include <iostream>
#include <stdexcept>

namespace reliability {

bool ProgramOptions::parse(int argc, char** argv, const std::string& program) const {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const auto flag = switches.find(arg); flag != switches.end()) {
            *flag->second = true;
            continue;
        }
        const auto number = numbers.find(arg);
        if (number == numbers.end() || i + 1 == argc) {
            std::cerr << program << ": unknown or incomplete option " << arg << "\n";
            return false;
        }
        const std::string value = argv[++i];
        try {
            std::size_t used = 0;
            const double parsed = std::stod(value, &used);
            // std::stod stops at the first character it can't use: "12x" gives 12 with used at 2
            // of 3, and is refused here.
            if (used != value.size()) throw std::invalid_argument(value);
            // The setter's own range exception lands in the same handler as a malformed number.
            number->second(parsed);
        } catch (const std::exception&) {
            std::cerr << program << ": " << arg << " needs a number in its range, not " << value
                      << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace reliability
