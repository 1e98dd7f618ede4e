/*
 * Compares one expectation of a scenario with the running game: stored values, active names, label
 * texts, the scene, the analytics log and the replay recorder. check() runs the parts that are
 * asked for and collects a message for each mismatch instead of stopping at the first. Alongside
 * the messages it keeps scenarioFault, raised when the scenario refers to something that does not
 * exist or is of the wrong kind, so that a mistake in the scenario can be told from wrong
 * behaviour of the game. Numeric comparisons from the store and from labels meet in within(),
 * which also words what was wanted.
 */
#include "app/ExpectationCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/AnalyticsLog.h"
#include "app/ScenarioJson.h"
#include "app/WidgetLookup.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/TextLabel.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace app {
namespace {

using game::keys::KeyType;

// Empty when neither limit is set, as with a bare `equals`; within() relies on that to decide
// whether to write "and".
std::string describe(const NumberBounds& bounds) {
    if (bounds.min && bounds.max)
        return "from " + formatNumber(*bounds.min) + " to " + formatNumber(*bounds.max);
    if (bounds.min) return "at least " + formatNumber(*bounds.min);
    if (bounds.max) return "at most " + formatNumber(*bounds.max);
    return {};
}

// A label name takes precedence over a store key, the same order numberOf() reads them in.
std::string describe(const NumberSource& source) {
    std::string text = source.text.empty() ? "the store's " + inQuotes(source.storeKey)
                                           : "the number of " + inQuotes(source.text);
    if (source.plus != 0) text += " plus " + formatNumber(source.plus);
    return text;
}

// Store floats and label texts of whole coins meet exactly; a little room for float rounding.
bool sameNumber(double a, double b) {
    // The room grows with the larger value but not below 1e-6: it is 0.000001 for numbers up to 1
    // and 0.045 at 45000.
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

// An empty variant stands for a key that is not in the store.
std::string describe(const StoreValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return "absent";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return formatNumber(*f);
    return inQuotes(std::get<std::string>(value));
}

// The number a label's text begins with ("45 km/h" reads 45); nothing for a text that does
// not begin with one, the empty text among them.
std::optional<double> leadingNumber(std::string_view text) {
    // from_chars does not skip leading blanks, so they are stepped over here.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    double value = 0;
    // Parsing stops at the first character that cannot continue the number and the rest is
    // ignored, so "12/20" reads 12. A value out of double's range counts as no number.
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    return value;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out = "[";
    // The opening bracket is already one character, so a size above 1 means a name came before and
    // a comma is due. No names give "[]".
    for (const std::string& name : names) out += (out.size() > 1 ? ", " : "") + inQuotes(name);
    return out + "]";
}

}  // namespace

// Keeps pointers to the three objects without owning them; they must outlive the checker.
ExpectationCheck::ExpectationCheck(engine::Runtime& runtime, const engine::ProgressStore& store,
                                   const AnalyticsLog& analytics)
    : runtime_(&runtime), store_(&store), analytics_(&analytics) {}

// Nothing here changes the store or the scene. An empty failures list means the expectation holds.
CheckResult ExpectationCheck::check(const Expectation& expectation) const {
    CheckResult result;
    for (const StoreExpectation& expected : expectation.store) checkStore(expected, result);
    for (const std::string& name : expectation.active) {
        const NameLookup found = lookUpName(*runtime_, name);
        if (found.object) continue;
        result.failures.push_back("active " + inQuotes(name) + ": " + found.problem(name));
        // A known name that is merely not active is the game's failure; an unknown one is the
        // scenario's. The |= keeps a fault raised by an earlier part.
        result.scenarioFault |= !found.known();
    }
    for (const std::string& name : expectation.inactive) {
        const NameLookup found = lookUpName(*runtime_, name);
        // The name has to be known as well: otherwise a misspelt one would pass as inactive.
        if (found.known() && found.active == 0) continue;
        result.failures.push_back("inactive " + inQuotes(name) + ": " +
                                  (found.known() ? "it is active" : found.problem(name)));
        result.scenarioFault |= !found.known();
    }
    for (const TextExpectation& expected : expectation.text) checkText(expected, result);
    if (expectation.scene) checkScene(*expectation.scene, result);
    if (expectation.analytics) checkAnalytics(*expectation.analytics, result);
    if (expectation.replaying) checkReplaying(*expectation.replaying, result);
    return result;
}

// Resolves the other side of an `equals`: the number a label shows, or a stored one, plus the
// fixed offset. On failure it returns nothing and puts the reason in `problem`; on success
// `problem` is left untouched.
std::optional<double> ExpectationCheck::numberOf(const NumberSource& source,
                                                 std::string& problem) const {
    if (!source.text.empty()) {
        const NameLookup found = lookUpName(*runtime_, source.text);
        const engine::TextLabel* label =
            found.object ? found.object->getComponent<engine::TextLabel>() : nullptr;
        if (!label) {
            problem = inQuotes(source.text) + ": " +
                      (found.object ? "it is not a text label" : found.problem(source.text));
            return std::nullopt;
        }
        // A label showing "45 km/h" with an offset of 5 gives 50.
        const std::optional<double> value = leadingNumber(label->text);
        if (!value)
            problem = inQuotes(source.text) + " shows " + inQuotes(label->text) +
                      ", which does not read as a number";
        return value ? std::optional<double>(*value + source.plus) : std::nullopt;
    }
    // A missing key is reported instead of being read as whatever default the getter returns.
    if (!store_->hasKey(source.storeKey)) {
        problem = "the store has no " + inQuotes(source.storeKey);
        return std::nullopt;
    }
    const double value = source.storeType == KeyType::Int ? store_->getInt(source.storeKey)
                                                          : store_->getFloat(source.storeKey);
    return value + source.plus;
}

// Fills `wanted` whether or not the value fits, because callers build their message from it. The
// limits are inclusive and combine with `equals`: a minimum of 10 and an `equals` that resolves to
// 50 accept 50 but not 20.
bool ExpectationCheck::within(const NumberBounds& bounds, double value, std::string& wanted,
                              CheckResult& result) const {
    wanted = describe(bounds);
    bool ok = (!bounds.min || value >= *bounds.min) && (!bounds.max || value <= *bounds.max);
    if (bounds.equals) {
        std::string problem;
        const std::optional<double> target = numberOf(*bounds.equals, problem);
        // The resolved target goes in brackets, or the reason it could not be read, so the message
        // shows both the source and its value at that moment.
        wanted += (wanted.empty() ? "" : " and ") + std::string("equal to ") +
                  describe(*bounds.equals) +
                  (target ? " (" + formatNumber(*target) + ")" : " (" + problem + ")");
        // An unreadable target fails the check, even when the limits are met.
        ok = ok && target && sameNumber(value, *target);
        // numberOf() gives just a text for its problem, so the name is looked up again to see
        // whose fault it is. A store key that is missing may simply not have been written yet and
        // raises no fault.
        if (!target && !bounds.equals->text.empty())
            result.scenarioFault |= !lookUpName(*runtime_, bounds.equals->text).known();
    }
    return ok;
}

void ExpectationCheck::checkStore(const StoreExpectation& expected, CheckResult& result) const {
    // Stays empty, meaning absent, unless the key exists.
    StoreValue found;
    if (store_->hasKey(expected.key)) {
        // The scenario declares the type, which picks the getter.
        switch (expected.type) {
            case KeyType::Int:
                found = store_->getInt(expected.key);
                break;
            case KeyType::Float:
                found = store_->getFloat(expected.key);
                break;
            case KeyType::String:
                found = store_->getString(expected.key);
                break;
        }
    }
    bool ok = false;
    std::string wanted;
    if (const auto* bounds = std::get_if<NumberBounds>(&expected.expected)) {
        if (const int* i = std::get_if<int>(&found)) ok = within(*bounds, *i, wanted, result);
        if (const float* f = std::get_if<float>(&found)) ok = within(*bounds, *f, wanted, result);
        // The 0 is a placeholder: this call is made for the wording and the fault flag, and its
        // result is dropped. An absent key thus fails even when the limits would allow 0.
        if (std::holds_alternative<std::monostate>(found)) within(*bounds, 0, wanted, result);
    } else {
        const StoreValue& value = std::get<StoreValue>(expected.expected);
        wanted = describe(value);
        // Variants are equal when both type and value match, so an int 5 does not equal a float 5.
        // An expected absent value matches a missing key.
        ok = value == found;
    }
    if (!ok)
        result.failures.push_back("store " + inQuotes(expected.key) + ": expected " + wanted +
                                  ", found " + describe(found));
}

void ExpectationCheck::checkText(const TextExpectation& expected, CheckResult& result) const {
    const std::string what = "text " + inQuotes(expected.name) + ": ";
    const NameLookup found = lookUpName(*runtime_, expected.name);
    if (!found.object) {
        result.failures.push_back(what + found.problem(expected.name));
        result.scenarioFault |= !found.known();
        return;
    }
    const engine::TextLabel* label = found.object->getComponent<engine::TextLabel>();
    if (!label) {
        result.failures.push_back(what + "it is not a text label");
        // The object was found but has no text to compare, so the scenario picked the wrong name.
        result.scenarioFault = true;
        return;
    }
    if (const auto* bounds = std::get_if<NumberBounds>(&expected.expected)) {
        const std::optional<double> value = leadingNumber(label->text);
        std::string wanted;
        // within() comes first so that `wanted` is filled for the message. The final test of
        // `value` stops the placeholder 0 from passing: a label showing "--" fails "at least 0".
        if (within(*bounds, value.value_or(0), wanted, result) && value) return;
        result.failures.push_back(what + "expected " + wanted + ", found " + inQuotes(label->text) +
                                  (value ? "" : ", which does not read as a number"));
        return;
    }
    // A string is compared whole and exactly, blanks and case included.
    const std::string& text = std::get<std::string>(expected.expected);
    if (label->text != text)
        result.failures.push_back(what + "expected " + inQuotes(text) + ", found " +
                                  inQuotes(label->text));
}

void ExpectationCheck::checkScene(const SceneRef& expected, CheckResult& result) const {
    const engine::SceneList& scenes = runtime_->scenes();
    const int active = runtime_->activeSceneIndex();
    // The active index may not belong to a listed scene, in which case its name is not asked for
    // and the message says "none".
    const std::string found =
        scenes.has(active) ? std::to_string(active) + " " + inQuotes(scenes.name(active)) : "none";
    if (const int* index = std::get_if<int>(&expected)) {
        // A scene missing from the build is the scenario's mistake; being in another scene is the
        // game's failure.
        if (!scenes.has(*index)) {
            result.failures.push_back("scene: the build has no scene " + std::to_string(*index));
            result.scenarioFault = true;
        } else if (*index != active) {
            result.failures.push_back("scene: expected " + std::to_string(*index) + " " +
                                      inQuotes(scenes.name(*index)) + ", found " + found);
        }
        return;
    }
    const std::string& name = std::get<std::string>(expected);
    if (!scenes.indexOf(name)) {
        result.failures.push_back("scene: the build has no scene named " + inQuotes(name));
        result.scenarioFault = true;
    } else if (runtime_->activeSceneName() != name) {
        result.failures.push_back("scene: expected " + inQuotes(name) + ", found " + found);
    }
}

void ExpectationCheck::checkAnalytics(const AnalyticsExpectation& expected,
                                      CheckResult& result) const {
    const AnalyticsLog::Events events = analytics_->read();
    // Without a readable log the comparisons below would report misleading differences, so its
    // problem is the one message.
    if (!events.problem.empty()) {
        result.failures.push_back("analytics: " + events.problem);
        return;
    }
    bool ok = false;
    if (expected.contains) {
        // In order, with other events allowed between them.
        auto at = events.names.begin();
        // The search position is shared between the calls and moves forward: "start, finish" is
        // found in "start, lap, finish" but not in "finish, start". Stepping past each match makes
        // a name expected twice need two events.
        ok = std::all_of(expected.events.begin(), expected.events.end(), [&](const auto& name) {
            at = std::find(at, events.names.end(), name);
            if (at == events.names.end()) return false;
            ++at;
            return true;
        });
    } else {
        // Without `contains` the lists must agree in order and count, so an empty expected list
        // demands an empty log.
        ok = events.names == expected.events;
    }
    if (!ok)
        result.failures.push_back("analytics: expected " +
                                  std::string(expected.contains ? "these among them " : "") +
                                  joined(expected.events) + ", found " + joined(events.names));
    // Applies to the whole log, not just the expected names, and also after a name mismatch, so
    // one check can add two failures.
    if (!expected.level) return;
    for (std::size_t i = 0; i < events.names.size(); ++i) {
        const std::optional<int>& level = events.levels[i];
        // An event naming no level differs from any number and fails too. With no events there is
        // nothing to fail here.
        if (level == expected.level) continue;
        result.failures.push_back(
            "analytics: expected every event for level " + std::to_string(*expected.level) +
            ", found " + inQuotes(events.names[i]) +
            (level ? " for level " + std::to_string(*level) : std::string(" naming no level")));
        // The first event that differs is enough; later ones would mostly repeat it.
        return;
    }
}

void ExpectationCheck::checkReplaying(bool expected, CheckResult& result) const {
    const game::Vexa_SceneManager* manager = game::Vexa_SceneManager::instance.tryGet();
    const game::Vexa_Recorder* recorder = manager ? manager->recorder.tryGet() : nullptr;
    // Fails for an expected false as well: without a recorder there is no state to judge, and "not
    // replaying" would pass for the wrong reason.
    if (!recorder) {
        result.failures.push_back("replaying: no loaded scene has a replay recorder");
        return;
    }
    const bool playing = recorder->mode == game::Vexa_Recorder::Mode::Play;
    // Expecting false accepts both recording and idle, while the message tells which mode was
    // found.
    if (playing != expected)
        result.failures.push_back(
            std::string("replaying: expected the recorder ") +
            (expected ? "to play the run back" : "not to play back") + ", found it " +
            (playing                                               ? "playing"
             : recorder->mode == game::Vexa_Recorder::Mode::Record ? "recording"
                                                                   : "idle"));
}

}  // namespace app
