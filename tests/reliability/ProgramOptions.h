#pragma once
// The reliability programs' command lines: "--name VALUE" options that take a number and
// "--name" switches. A bad command line is a one-line reason on standard error.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace reliability {

struct ProgramOptions {
    // Each numeric option stores its value (std::stod of the text) or throws to refuse it.
    std::map<std::string, std::function<void(double)>> numbers;
    std::map<std::string, bool*> switches;

    // False, with the reason written, when an option is unknown, lacks its value or is not a
    // number.
    bool parse(int argc, char** argv, const std::string& program) const;
};

// An option that takes a whole number of at least `low`, stored in `target`.
template <class T>
std::function<void(double)> wholeNumber(T& target, double low) {
    return [&target, low](double value) {
        if (!(value >= low) || value != static_cast<double>(static_cast<long long>(value)))
            throw std::out_of_range("out of range");
        target = static_cast<T>(value);
    };
}

}  // namespace reliability
