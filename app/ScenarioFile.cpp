/*
 * Turns the text of a scenario into a Scenario in one pass, checking it as it goes; the first
 * fault found throws a ScenarioError with its line. The reader walks the parsed JSON from the root
 * to its steps, decides from the field names what each step does, then hands the step's value to
 * the code for that kind. Seconds become frames on the way, at the one rate the reader is built
 * with, so the result holds frame counts only. Store keys and keyboard keys are looked up here,
 * while widget and scene names are kept as written. Reading the file from disk is a separate call
 * whose result the caller passes on to the parser.
 */
#include "app/ScenarioFile.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include "app/ScenarioJson.h"
#include "engine/input/KeyNames.h"

namespace app {
namespace {

using Json = ScenarioJson;
using Kind = ScenarioStep::Kind;

// The order must match ScenarioStep::Kind, because kindOf casts an index in this list straight to
// a Kind: "drag" is at index 2, which is Kind::Drag. The spelling must match stepKindName too,
// since input looks its member up by that name and dereferences the result.
constexpr std::string_view stepNames[] = {"tap",   "hold",   "drag", "key",     "wait",
                                          "until", "expect", "set",  "autoplay"};

// Being noreturn lets the checks below read on without an else: after a failed test nothing
// further runs, so a pointer or optional tested just above can be dereferenced.
[[noreturn]] void fail(int line, const std::string& reason) {
    throw ScenarioError(line, reason);
}

// Run before a value's members are looked at, so that a list or number in the wrong place is
// reported by what it is and not as missing fields. Most callers want only the check and drop the
// returned reference.
const Json& object(const Json& value, const std::string& what) {
    if (!value.isObject()) fail(value.line, what + " must be an object, found " + value.describe());
    return value;
}

// Refuses members not in the list: a misspelt field would otherwise be ignored.
void allowOnly(const Json& value, std::initializer_list<std::string_view> names,
               const std::string& what) {
    for (const Json::Member& member : value.members) {
        if (std::find(names.begin(), names.end(), member.name) == names.end()) {
            std::string known;
            for (std::string_view name : names)
                known += (known.empty() ? "" : ", ") + std::string(name);
            fail(member.line, "unknown field " + inQuotes(member.name) + " in " + what +
                                  " (it takes " + known + ")");
        }
    }
}

// The limits apply to the seconds, before any conversion, so no negative frame count can come out
// and the product stays far inside 64 bits: 86400 s at 60 frames per second is 5,184,000 frames.
double seconds(const Json& value, const std::string& what) {
    if (!value.isNumber() || value.number < 0 || value.number > ScenarioFile::longestSeconds)
        fail(value.line, what + " must be a number of seconds from 0 to " +
                             formatNumber(ScenarioFile::longestSeconds) + ", found " +
                             value.describe());
    return value.number;
}

// An empty name is refused as well as a non-string. NumberSource relies on this: its empty text
// means that the number comes from a store key.
std::string text(const Json& value, const std::string& what) {
    if (!value.isString() || value.string.empty())
        fail(value.line, what + " must be a name in quotes, found " + value.describe());
    return value.string;
}

// A name, or a list of at least one name.
std::vector<std::string> names(const Json& value, const std::string& what) {
    // A lone string becomes a list of one, so callers handle a single form. An empty list is an
    // error, as it would give an action without a target or a check that tests nothing.
    if (!value.isArray()) return {text(value, what)};
    if (value.elements.empty()) fail(value.line, what + " lists no names");
    std::vector<std::string> out;
    for (const Json& element : value.elements) out.push_back(text(element, what));
    return out;
}

engine::Vector2 point(const Json& value, const std::string& what) {
    // The order of the tests matters: the type and the size are settled before elements 0 and 1
    // are indexed. The limit of 1e6 either way is applied to the doubles, before they are narrowed
    // to float.
    const bool ok = value.isArray() && value.elements.size() == 2 && value.elements[0].isNumber() &&
                    value.elements[1].isNumber() && std::abs(value.elements[0].number) <= 1e6 &&
                    std::abs(value.elements[1].number) <= 1e6;
    if (!ok)
        fail(value.line,
             what + " must be a point [x, y] in canvas units, found " + value.describe());
    return {static_cast<float>(value.elements[0].number),
            static_cast<float>(value.elements[1].number)};
}

// {"text": "Label"} or {"store": "Key"}, with an optional "plus": a number the game shows or
// keeps when the check runs.
NumberSource numberSource(const Json& value, const std::string& what) {
    object(value, "\"equals\" of " + what);
    allowOnly(value, {"text", "store", "plus"}, "\"equals\" of " + what);
    const Json* label = value.find("text");
    const Json* key = value.find("store");
    // The two sides are equal when both fields are present or both are absent, so this one test
    // refuses either case and leaves exactly one source.
    if ((label != nullptr) == (key != nullptr))
        fail(value.line, "\"equals\" of " + what + " takes either \"text\" or \"store\"");
    NumberSource out;
    if (label) out.text = text(*label, "\"text\"");
    if (key) {
        out.storeKey = text(*key, "\"store\"");
        // The key's type is looked up now, so a misspelt key stops the scenario before it runs
        // instead of failing at the check. The type travels with the key in storeType; for a label
        // it keeps its default and has no meaning.
        const auto type = game::keys::keyType(out.storeKey);
        if (!type)
            fail(key->line,
                 "unknown store key " + inQuotes(out.storeKey) + " (the game keeps no such key)");
        if (*type == game::keys::KeyType::String)
            fail(key->line,
                 "the store key " + inQuotes(out.storeKey) + " holds a string, not a number");
        out.storeType = *type;
    }
    if (const Json* plus = value.find("plus")) {
        if (!plus->isNumber())
            fail(plus->line, "\"plus\" must be a number, found " + plus->describe());
        out.plus = plus->number;
    }
    return out;
}

// Both callers have already found the value to be an object, so that is not checked again. The
// fields combine freely: "equals" may stand beside "min" and "max".
NumberBounds bounds(const Json& value, const std::string& what) {
    allowOnly(value, {"min", "max", "equals"}, "the bounds of " + what);
    NumberBounds out;
    for (const Json::Member& member : value.members) {
        if (member.name == "equals") {
            out.equals = numberSource(member.value, what);
            continue;
        }
        // allowOnly has left only "min" and "max" besides "equals", which is why the choice below
        // needs no third case. A new bound added to the list above must get its own branch, or it
        // would be stored as the maximum.
        if (!member.value.isNumber())
            fail(member.value.line, "\"" + member.name + "\" of " + what +
                                        " must be a number, found " + member.value.describe());
        (member.name == "min" ? out.min : out.max) = member.value.number;
    }
    // Without this, an empty object would pass as a check with no condition. Equal bounds are
    // accepted by the next test and pin the value: min 5 with max 5 admits just 5.
    if (!out.min && !out.max && !out.equals)
        fail(value.line, "the bounds of " + what + " set none of min, max and equals");
    if (out.min && out.max && *out.min > *out.max)
        fail(value.line, "the bounds of " + what + " have min above max");
    return out;
}

// The frame rate is its only state. The methods that need it, directly or through a call, are
// members proper; those that merely check and copy values are static.
class Reader {
public:
    explicit Reader(double framesPerSecond) : fps_(framesPerSecond) {}

    Scenario scenario(const Json& root, std::string fileName) {
        Scenario out;
        out.file = std::move(fileName);
        object(root, "a scenario");
        allowOnly(root, {"scene", "steps", "note"}, "the scenario");
        if (const Json* scene = root.find("scene")) {
            out.scene = sceneRef(*scene, "\"scene\"");
            out.sceneLine = scene->line;
        }
        const Json* steps = root.find("steps");
        if (!steps) fail(root.line, "the scenario has no \"steps\"");
        if (!steps->isArray())
            fail(steps->line, "\"steps\" must be a list, found " + steps->describe());
        // The loop variable hides the method of the same name, hence this->. Steps keep the order
        // of the file, and an empty list gives a scenario without steps.
        for (const Json& step : steps->elements) out.steps.push_back(this->step(step));
        return out;
    }

private:
    // Rounds to the nearest frame, halves upwards for the non-negative times that arrive here. At
    // 60 frames per second 1.5 s is 90 frames, and 0.008 s is 0.48 of a frame and becomes 0.
    std::int64_t frames(double s) const { return std::llround(s * fps_); }
    // For the time a finger or key is down: 0.001 s at 60 frames per second rounds to 0 frames and
    // is raised to 1, so a press always has a frame between down and up. Waits, offsets and
    // timeouts use frames() and may be 0.
    std::int64_t atLeastOneFrame(double s) const { return std::max<std::int64_t>(1, frames(s)); }

    // The step's one action: exactly one member names what the step does.
    static Kind kindOf(const Json& step) {
        // The first pass skips names it does not know, since fields such as "for" belong to the
        // action and are judged later by allowOnly, once the kind is known. It goes on after a
        // match to catch a second action.
        const Json::Member* action = nullptr;
        for (const Json::Member& member : step.members) {
            const auto* found = std::find(std::begin(stepNames), std::end(stepNames), member.name);
            if (found == std::end(stepNames)) continue;
            if (action)
                fail(member.line, "a step does one thing; this one has both " +
                                      inQuotes(action->name) + " and " + inQuotes(member.name));
            action = &member;
        }
        // With no action found, the first field that is not valid on every step is taken for a
        // misspelt one: { "tpa": "PlayButton", "for": 1 } is reported as unknown step "tpa". Only
        // a step holding nothing but "allowErrors" or "note" reaches the last message.
        if (!action) {
            for (const Json::Member& member : step.members) {
                if (member.name != "allowErrors" && member.name != "note")
                    fail(member.line, "unknown step " + inQuotes(member.name) +
                                          " (a step is one of tap, hold, drag, key, wait, "
                                          "until, expect, set, autoplay)");
            }
            fail(step.line, "a step with nothing to do");
        }
        return static_cast<Kind>(
            std::find(std::begin(stepNames), std::end(stepNames), action->name) -
            std::begin(stepNames));
    }

    // The kind is settled first because the allowed fields depend on it. kindOf has also found the
    // member named after the kind, so the cases below dereference find() for that name without a
    // test.
    ScenarioStep step(const Json& value) {
        object(value, "a step");
        ScenarioStep out;
        out.kind = kindOf(value);
        out.line = value.line;
        const std::string what = std::string("a ") + stepKindName(out.kind) + " step";
        // Read here once for all kinds. Steps inside "during" do not pass through this method, and
        // input refuses the field there, so a hold's setting is the only one for everything it
        // contains.
        if (const Json* allow = value.find("allowErrors")) {
            if (allow->type != Json::Type::Boolean)
                fail(allow->line,
                     "\"allowErrors\" must be true or false, found " + allow->describe());
            out.allowErrors = allow->boolean;
        }
        switch (out.kind) {
            case Kind::Tap:
            case Kind::Drag:
            case Kind::Key:
                out.inputs.push_back(input(value, out.kind, false));
                break;
            case Kind::Hold:
                hold(value, out);
                break;
            case Kind::Wait:
                allowOnly(value, {"wait", "allowErrors", "note"}, what);
                out.frames = frames(seconds(*value.find("wait"), "\"wait\""));
                break;
            case Kind::Until: {
                allowOnly(value, {"until", "timeout", "allowErrors", "note"}, what);
                out.expectation = expectation(*value.find("until"), "\"until\"");
                const Json* timeout = value.find("timeout");
                // A step without "timeout" gets the default in seconds and goes through the same
                // conversion: 60 s at 30 frames per second gives 1800 frames.
                out.frames = frames(timeout ? seconds(*timeout, "\"timeout\"") : defaultTimeout);
                break;
            }
            case Kind::Expect:
                allowOnly(value, {"expect", "allowErrors", "note"}, what);
                out.expectation = expectation(*value.find("expect"), "\"expect\"");
                break;
            case Kind::Set:
                allowOnly(value, {"set", "allowErrors", "note"}, what);
                out.storeWrites = storeWrites(*value.find("set"));
                break;
            case Kind::Autoplay:
                allowOnly(value, {"autoplay", "allowErrors", "note"}, what);
                out.frames = frames(autoplayTimeout(*value.find("autoplay")));
                break;
        }
        return out;
    }

    // {"until": "level_end", "timeout": s}: both optional.
    static double autoplayTimeout(const Json& value) {
        object(value, "\"autoplay\"");
        allowOnly(value, {"until", "timeout"}, "\"autoplay\"");
        // "level_end" is the one value accepted, and leaving the field out is equivalent. It is
        // checked but not stored; only the timeout reaches the step.
        if (const Json* until = value.find("until"); until && until->string != "level_end")
            fail(until->line,
                 "\"until\" of \"autoplay\" must be \"level_end\", found " + until->describe());
        const Json* timeout = value.find("timeout");
        return timeout ? seconds(*timeout, "\"timeout\"") : defaultAutoplayTimeout;
    }

    // The hold's own action goes in first and the nested ones follow in file order, so
    // inputs.front() is the hold itself. Its last frame is taken as a number before the list
    // grows.
    void hold(const Json& value, ScenarioStep& out) {
        out.inputs.push_back(input(value, Kind::Hold, false));
        const std::int64_t holdEnds = lastFrameOf(out.inputs.front());
        const Json* during = value.find("during");
        if (!during) return;
        if (!during->isArray())
            fail(during->line, "\"during\" must be a list of steps, found " + during->describe());
        for (const Json& nested : during->elements) {
            object(nested, "a step of \"during\"");
            const Kind kind = kindOf(nested);
            // Must come before the call to input, which treats any kind other than tap, hold and
            // drag as a key.
            if (kind != Kind::Tap && kind != Kind::Hold && kind != Kind::Drag && kind != Kind::Key)
                fail(nested.line, std::string("a ") + stepKindName(kind) +
                                      " step cannot run during a hold (tap, hold, drag and key "
                                      "can)");
            InputAction action = input(nested, kind, true);
            // Ending on the same frame as the hold is allowed. At 60 frames per second a 2 s hold
            // ends on frame 120: a nested 2 s hold also ends on 120 and passes, but a 2 s drag
            // ends on 121 and is refused.
            if (lastFrameOf(action) > holdEnds)
                fail(nested.line, std::string("this ") + stepKindName(kind) +
                                      " ends after the hold it runs during");
            out.inputs.push_back(std::move(action));
        }
    }

    // The nested flag only selects which fields are legal: "after" is for steps within a hold,
    // "allowErrors" and "during" for steps of their own. A hold inside "during" therefore cannot
    // carry a "during" itself, which keeps the nesting to one level.
    InputAction input(const Json& value, Kind kind, bool nested) {
        const std::string name = stepKindName(kind);
        const std::string what = "a " + name + " step";
        InputAction out;
        out.line = value.line;
        switch (kind) {
            case Kind::Tap:
                out.kind = InputAction::Kind::Tap;
                nested ? allowOnly(value, {"tap", "after", "note"}, what)
                       : allowOnly(value, {"tap", "allowErrors", "note"}, what);
                break;
            case Kind::Hold:
                out.kind = InputAction::Kind::Hold;
                nested ? allowOnly(value, {"hold", "for", "after", "note"}, what)
                       : allowOnly(value, {"hold", "for", "during", "allowErrors", "note"}, what);
                break;
            case Kind::Drag:
                out.kind = InputAction::Kind::Drag;
                nested
                    ? allowOnly(value, {"drag", "from", "to", "for", "after", "note"}, what)
                    : allowOnly(value, {"drag", "from", "to", "for", "allowErrors", "note"}, what);
                break;
            default:
                out.kind = InputAction::Kind::Key;
                nested ? allowOnly(value, {"key", "for", "after", "note"}, what)
                       : allowOnly(value, {"key", "for", "allowErrors", "note"}, what);
                break;
        }
        const Json& target = *value.find(name);
        if (kind == Kind::Drag) {
            // Read with text and not names, so a list of widgets is refused here for a drag. The
            // start point stays unset when "from" is missing, which is distinct from a start at
            // [0, 0].
            out.names = {text(target, "\"drag\"")};
            if (const Json* from = value.find("from")) out.from = point(*from, "\"from\"");
            const Json* to = value.find("to");
            if (!to) fail(value.line, "a drag step needs \"to\"");
            out.to = point(*to, "\"to\"");
        } else {
            out.names = names(target, inQuotes(name));
        }
        if (kind == Kind::Tap && out.names.size() > 1)
            fail(target.line, "a tap touches one widget; hold several together with \"hold\"");
        if (kind == Kind::Key) {
            // Codes are appended in the order of the names, so keys[i] belongs to names[i].
            for (const std::string& key : out.names) {
                const auto code = engine::keyCodeByName(key);
                if (!code)
                    fail(target.line, "unknown key " + inQuotes(key) + " (keys are a-z, 0-9, " +
                                          engine::namedKeys() + ")");
                out.keys.push_back(*code);
            }
        }
        const Json* duration = value.find("for");
        // A missing "for" counts as 0 s and is raised to one frame. A tap gets here without a
        // duration, because "for" is not among its allowed fields, so its frames are 1.
        out.frames = atLeastOneFrame(duration ? seconds(*duration, "\"for\"") : 0);
        if (const Json* after = value.find("after"))
            out.startFrame = frames(seconds(*after, "\"after\""));
        return out;
    }

    // The range is tested on the double before the cast, as a value outside int could not be
    // converted. The JSON type decides the meaning: 8 is a build index, while "8" in quotes is a
    // scene name.
    static SceneRef sceneRef(const Json& value, const std::string& what) {
        if (value.isWholeNumber() && value.number >= 0 && value.number <= INT_MAX)
            return static_cast<int>(value.number);
        if (value.isString() && !value.string.empty()) return value.string;
        fail(value.line,
             what + " must be a build index or a scene name, found " + value.describe());
    }

    // Takes the whole member and not just its value, so that the error can name the key and point
    // at the key's own line.
    static game::keys::KeyType keyTypeOf(const Json::Member& member) {
        const auto type = game::keys::keyType(member.name);
        if (!type)
            fail(member.line,
                 "unknown store key " + inQuotes(member.name) + " (the game keeps no such key)");
        return *type;
    }

    static StoreValue storeValue(const Json& value, std::string_view key,
                                 game::keys::KeyType type) {
        using game::keys::KeyType;
        // Null is accepted ahead of the type switch, so a key of any type can be written or
        // expected as absent.
        if (value.isNull()) return std::monostate{};
        const std::string holds = "the store key " + inQuotes(key) + " holds " +
                                  (type == KeyType::Int ? "an " : "a ") +
                                  std::string(game::keys::typeName(type));
        switch (type) {
            case KeyType::Int:
                // A fraction such as 2.5 is refused for an integer key and not rounded. The range
                // test precedes the cast here and in the float case.
                if (!value.isWholeNumber() || value.number < INT_MIN || value.number > INT_MAX)
                    fail(value.line,
                         holds + ": expected a whole number, found " + value.describe());
                return static_cast<int>(value.number);
            case KeyType::Float:
                if (!value.isNumber() || std::abs(value.number) > FLT_MAX)
                    fail(value.line, holds + ": expected a number, found " + value.describe());
                return static_cast<float>(value.number);
            case KeyType::String:
                // Unlike a name, a stored string may be empty, so the text helper is not used.
                if (!value.isString())
                    fail(value.line,
                         holds + ": expected a text in quotes, found " + value.describe());
                return value.string;
        }
        return std::monostate{};
    }

    // The writes keep the order of the file. Each key is looked up before its value is converted,
    // so an unknown key is reported even when its value is wrong too.
    static std::vector<std::pair<std::string, StoreValue>> storeWrites(const Json& value) {
        object(value, "\"set\"");
        allowOnly(value, {"store"}, "\"set\"");
        const Json* store = value.find("store");
        if (!store) fail(value.line, "\"set\" has nothing to set (it takes store)");
        object(*store, "\"store\"");
        std::vector<std::pair<std::string, StoreValue>> out;
        for (const Json::Member& member : store->members)
            out.emplace_back(member.name, storeValue(member.value, member.name, keyTypeOf(member)));
        return out;
    }

    // Serves both "until" and "expect". Each field that is missing leaves its part of the result
    // empty or unset, and an object with no fields is refused because it would have no condition
    // to meet.
    static Expectation expectation(const Json& value, const std::string& what) {
        object(value, what);
        allowOnly(value, {"store", "active", "inactive", "text", "scene", "analytics", "replaying"},
                  what);
        if (value.members.empty()) fail(value.line, what + " checks nothing");
        Expectation out;
        if (const Json* store = value.find("store")) {
            object(*store, "\"store\"");
            for (const Json::Member& member : store->members) {
                // The empty value is a placeholder that one of the two branches below replaces. An
                // object can only mean bounds, since no store key type is written as one.
                StoreExpectation expected{member.name, keyTypeOf(member), StoreValue{}};
                const std::string where = "the store key " + inQuotes(member.name);
                if (member.value.isObject()) {
                    if (expected.type == game::keys::KeyType::String)
                        fail(member.value.line, where + " holds a string; bounds need a number");
                    expected.expected = bounds(member.value, where);
                } else {
                    expected.expected = storeValue(member.value, member.name, expected.type);
                }
                out.store.push_back(std::move(expected));
            }
        }
        if (const Json* active = value.find("active")) out.active = names(*active, "\"active\"");
        if (const Json* inactive = value.find("inactive"))
            out.inactive = names(*inactive, "\"inactive\"");
        if (const Json* texts = value.find("text")) {
            object(*texts, "\"text\"");
            for (const Json::Member& member : texts->members) {
                TextExpectation expected{member.name, std::string()};
                // A label always holds text, yet bounds are allowed for it, because a number can
                // be read from the start of that text. An empty string is accepted too and expects
                // an empty label.
                if (member.value.isObject()) {
                    expected.expected =
                        bounds(member.value, "the text of " + inQuotes(member.name));
                } else if (member.value.isString()) {
                    expected.expected = member.value.string;
                } else {
                    fail(member.value.line, "the text of " + inQuotes(member.name) +
                                                " must be a text in quotes or bounds "
                                                "{\"min\": ..., \"max\": ...}, found " +
                                                member.value.describe());
                }
                out.text.push_back(std::move(expected));
            }
        }
        if (const Json* scene = value.find("scene")) out.scene = sceneRef(*scene, "\"scene\"");
        if (const Json* analytics = value.find("analytics")) out.analytics = events(*analytics);
        // Kept optional so that false is a check in its own right, separate from a field left out.
        if (const Json* replaying = value.find("replaying")) {
            if (replaying->type != Json::Type::Boolean)
                fail(replaying->line,
                     "\"replaying\" must be true or false, found " + replaying->describe());
            out.replaying = replaying->boolean;
        }
        return out;
    }

    // A bare list means the same as an object with "events": exactly those events. So "analytics":
    // [] expects that there are none. Only the object form can ask for "contains" or a level.
    static AnalyticsExpectation events(const Json& value) {
        AnalyticsExpectation out;
        const Json* list = &value;
        if (value.isObject()) {
            allowOnly(value, {"events", "contains", "level"}, "\"analytics\"");
            const Json* exactly = value.find("events");
            const Json* among = value.find("contains");
            if ((exactly != nullptr) == (among != nullptr))
                fail(value.line,
                     "\"analytics\" as an object takes either \"events\" or \"contains\"");
            list = exactly ? exactly : among;
            out.contains = among != nullptr;
            if (const Json* level = value.find("level")) {
                if (!level->isWholeNumber() || level->number < 0 || level->number > INT_MAX)
                    fail(level->line,
                         "\"level\" must be a level number, found " + level->describe());
                out.level = static_cast<int>(level->number);
            }
        }
        // Tested after the choice above, so one check covers the bare list and the list inside
        // either object form.
        if (!list->isArray())
            fail(list->line,
                 "\"analytics\" must be a list of event names or "
                 "{\"events\" | \"contains\": [...], \"level\": n}, found " +
                     list->describe());
        for (const Json& element : list->elements) out.events.push_back(text(element, "an event"));
        return out;
    }

    static constexpr double defaultTimeout = 60;  // s an until step waits when it names none
    static constexpr double defaultAutoplayTimeout = 300;  // s of frames an autoplay may take

    double fps_;
};

}  // namespace

// The parsed tree lives only until this statement ends, which is enough because the Scenario holds
// its own copies of the strings. The rate must be the one the run uses, as the original seconds
// are not kept.
Scenario ScenarioFile::parse(std::string_view text, std::string fileName, double framesPerSecond) {
    return Reader(framesPerSecond).scenario(ScenarioJson::parse(text), std::move(fileName));
}

std::string ScenarioFile::read(const std::filesystem::path& file) {
    // With an error code the file queries report a failure as false instead of throwing a
    // filesystem exception, so callers see a ScenarioError. Checking for a regular file first also
    // catches a directory, which some platforms let a stream open.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw ScenarioError(
            0, "cannot read the scenario: " + std::string(std::filesystem::exists(file, error)
                                                              ? "it is not a regular file"
                                                              : "no such file"));
    // Binary mode keeps the bytes as they are, without newline translation on Windows. An empty
    // file gives an empty string here and is left for the parser to judge.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScenarioError(0, "cannot read the scenario: it cannot be opened");
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace app
