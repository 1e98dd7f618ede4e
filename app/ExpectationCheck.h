#pragma once
// Checks a scenario expectation against the running game: the progress store, which widgets
// are active, label texts, the active scene and the analytics events of the run. Every part is
// checked, so one report lists everything that is off.
#include <optional>
#include <string>
#include <vector>

#include "app/Scenario.h"

namespace engine {
class Runtime;
class ProgressStore;
}  // namespace engine

namespace app {

class AnalyticsLog;

struct CheckResult {
    std::vector<std::string> failures;  // "what: expected ..., found ..."
    bool scenarioFault = false;         // a failure lies in the file (a name nothing has)
    bool passed() const { return failures.empty(); }
};

class ExpectationCheck {
public:
    ExpectationCheck(engine::Runtime& runtime, const engine::ProgressStore& store,
                     const AnalyticsLog& analytics);

    CheckResult check(const Expectation& expectation) const;

private:
    void checkStore(const StoreExpectation& expected, CheckResult& result) const;
    void checkText(const TextExpectation& expected, CheckResult& result) const;
    void checkScene(const SceneRef& expected, CheckResult& result) const;
    void checkAnalytics(const AnalyticsExpectation& expected, CheckResult& result) const;
    void checkReplaying(bool expected, CheckResult& result) const;
    // Whether `value` is within the bounds; `wanted` says what they ask for. A number to equal
    // that cannot be read is a failure of its own.
    bool within(const NumberBounds& bounds, double value, std::string& wanted,
                CheckResult& result) const;
    std::optional<double> numberOf(const NumberSource& source, std::string& problem) const;

    engine::Runtime* runtime_;
    const engine::ProgressStore* store_;
    const AnalyticsLog* analytics_;
};

}  // namespace app
