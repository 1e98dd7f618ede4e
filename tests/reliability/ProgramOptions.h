#pragma once
// The reliability programs' command lines: "--name VALUE" options that take a number and
// "--name" switches. A bad command line is a one-line reason on standard error.
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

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

// A program's main: 2 with the usage line when the command line was refused (`options` empty),
// else the status `body` returns, with the log echoed when the options ask for --verbose; 1 with
// "<program>: <reason>" when it throws.
template <class Options, class Body>
int runProgram(const std::string& program, const std::string& usage,
               const std::optional<Options>& options, Body&& body) {
    if (!options) {
        std::cerr << "usage: " << program << " " << usage << "\n";
        return 2;
    }
    engine::Log::setEcho(options->verbose);
    try {
        return body(*options);
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << "\n";
        return 1;
    }
}

}  // namespace reliability
