#pragma once
// A scenario as ScenarioFile reads it: the scene it starts in and its steps, with the line each
// one came from. docs/scenarios.md describes the file.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/progress/ProgressKeyTable.h"

namespace app {

// A number read from the running game when an expectation is checked: the number a label's
// text begins with, or a store key's value; plus a constant.
struct NumberSource {
    std::string text;  // a label's name; empty when the number is a store key's
    std::string storeKey;
    game::keys::KeyType storeType = game::keys::KeyType::Float;
    double plus = 0;
};

// Inclusive bounds on a value read as a number, or a number it must equal; at least one is set.
struct NumberBounds {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<NumberSource> equals;
};

// A value for a store key, of the key's type; monostate means the key is absent.
using StoreValue = std::variant<std::monostate, int, float, std::string>;

struct StoreExpectation {
    std::string key;
    game::keys::KeyType type;
    std::variant<StoreValue, NumberBounds> expected;
};

struct TextExpectation {
    std::string name;
    std::variant<std::string, NumberBounds> expected;
};

// A scene by build index or by name.
using SceneRef = std::variant<int, std::string>;

struct AnalyticsExpectation {
    std::vector<std::string> events;
    bool contains = false;     // those events in that order among others; else exactly these
    std::optional<int> level;  // every event of the run names this level
};

struct Expectation {
    std::vector<StoreExpectation> store;
    std::vector<std::string> active;
    std::vector<std::string> inactive;
    std::vector<TextExpectation> text;
    std::optional<SceneRef> scene;
    std::optional<AnalyticsExpectation> analytics;
    std::optional<bool> replaying;  // the level's recorder plays the run back (or does not)
};

// One finger or key timed in frames from the start of its step.
struct InputAction {
    enum class Kind { Tap, Hold, Drag, Key };
    Kind kind = Kind::Tap;
    int line = 0;
    std::vector<std::string> names;       // widgets (one for a drag), or key names
    std::vector<int> keys;                // Key: the codes of `names`
    std::int64_t startFrame = 0;          // from the step's first frame ("after")
    std::int64_t frames = 1;              // Hold, Key: frames down; Drag: frames moving
    std::optional<engine::Vector2> from;  // Drag: canvas units; unset starts at the centre
    engine::Vector2 to;                   // Drag: canvas units
};

// The frame of an action's last event (its finger or key coming up), from its step's first frame.
std::int64_t lastFrameOf(const InputAction& action);

struct ScenarioStep {
    enum class Kind { Tap, Hold, Drag, Key, Wait, Until, Expect, Set, Autoplay };
    Kind kind = Kind::Wait;
    int line = 0;
    bool allowErrors = false;
    std::vector<InputAction> inputs;  // Tap, Hold, Drag, Key: the step's own, then "during"
    std::int64_t frames = 0;          // Wait: frames to run; Until, Autoplay: the timeout
    Expectation expectation;          // Expect, Until
    std::vector<std::pair<std::string, StoreValue>> storeWrites;  // Set
};

struct Scenario {
    std::string file;  // as named on the command line, for messages
    SceneRef scene = 0;
    int sceneLine = 0;  // 0: the default
    std::vector<ScenarioStep> steps;
};

// The name of a step's kind as the file writes it ("tap", "until" ...).
const char* stepKindName(ScenarioStep::Kind kind);

}  // namespace app
