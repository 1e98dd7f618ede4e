/*
 * Feeds scenario text to ScenarioFile::parse and checks what comes back: a ScenarioError with the
 * right line and wording for bad text, and frame counts worked out at the given rate for good
 * text. The parameterized suite holds one fault per case, each run through the same try and catch.
 * Two further tests start from good text: one checks the times, names and keys of the parsed
 * steps, the other damages the text byte by byte to see that the parser throws nothing but
 * ScenarioError. The tests share no state.
 */
#include "app/ScenarioFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::ScenarioError;
using app::ScenarioFile;

// One broken scenario. The error must name `line`, counted from 1, and its message must contain
// `mentions`, which is only a piece of it, so the rest of the wording can change without breaking
// the case.
struct BadFile {
    const char* name;
    std::string text;
    int line;
    std::string mentions;
};

// GoogleTest finds this by argument type; without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class ScenarioFileFaults : public ::testing::TestWithParam<BadFile> {};

// A parse that returns is a failure, and so is an error for the wrong line or reason. An exception
// of another type is not caught here and fails the test as well.
TEST_P(ScenarioFileFaults, NameTheLineAndWhatIsWrong) {
    try {
        ScenarioFile::parse(GetParam().text, "s.json", 60);
        ADD_FAILURE() << "parsed";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(e.line(), GetParam().line) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioFileFaults,
    ::testing::Values(
        BadFile{"MissingComma", "{\n \"steps\": [\n  {\"tap\": \"A\"}\n  {\"wait\": 1}\n ]\n}", 4,
                "expected ',' or ']' after an element, found '{'"},
        BadFile{"Empty", "", 1, "expected a value, found the end of the file"},
        BadFile{"TrailingText", "{\"steps\": []}\nx", 2, "expected the end of the file"},
        BadFile{"UnendedText", "{\"steps\": [{\"tap\": \"A}]}", 1, "does not end"},
        BadFile{"LoneSurrogate", "{\"steps\": [{\"tap\": \"\\ud800\"}]}", 1, "surrogate"},
        BadFile{"HugeNumber", "{\"steps\": [{\"wait\": 1e400}]}", 1, "1e400 is too large"},
        BadFile{"RepeatedMember", "{\"steps\": [],\n\"steps\": []}", 2,
                "\"steps\" appears twice (first on line 1)"},
        BadFile{"DeepNesting", std::string(100000, '['), 1, "nested deeper than 32 levels"},
        BadFile{"NotAnObject", "[]", 1, "a scenario must be an object"},
        BadFile{"NoSteps", "{\"scene\": 8}", 1, "has no \"steps\""},
        BadFile{"UnknownTopField", "{\"steps\": [],\n\"fps\": 30}", 2,
                "unknown field \"fps\" in the scenario"},
        BadFile{"UnknownStep", "{\"steps\": [\n{\"tapp\": \"A\"}]}", 2,
                "unknown step \"tapp\" (a step is one of tap, hold"},
        BadFile{"UnknownField", "{\"steps\": [{\"tap\": \"A\",\n\"for\": 1}]}", 2,
                "unknown field \"for\" in a tap step"},
        BadFile{"TwoActions", "{\"steps\": [{\"tap\": \"A\", \"wait\": 1}]}", 1,
                "this one has both \"tap\" and \"wait\""},
        BadFile{"NothingToDo", "{\"steps\": [{\"note\": \"x\"}]}", 1, "a step with nothing to do"},
        BadFile{"NegativeWait", "{\"steps\": [{\"wait\": -1}]}", 1,
                "\"wait\" must be a number of seconds from 0 to 86400, found the number -1"},
        BadFile{"TapOfTwo", "{\"steps\": [{\"tap\": [\"A\", \"B\"]}]}", 1,
                "a tap touches one widget"},
        BadFile{"DragWithoutEnd", "{\"steps\": [{\"drag\": \"A\"}]}", 1, "needs \"to\""},
        BadFile{"UnknownKey", "{\"steps\": [{\"key\": \"esc\"}]}", 1, "unknown key \"esc\""},
        BadFile{"DuringOutlastsTheHold",
                "{\"steps\": [{\"hold\": \"A\", \"for\": 1,\n"
                "\"during\": [{\"tap\": \"B\", \"after\": 1}]}]}",
                2, "this tap ends after the hold it runs during"},
        BadFile{"WaitDuringAHold", "{\"steps\": [{\"hold\": \"A\", \"during\": [{\"wait\": 1}]}]}",
                1, "a wait step cannot run during a hold"},
        BadFile{"EmptyExpectation", "{\"steps\": [{\"expect\": {}}]}", 1, "checks nothing"},
        BadFile{"UnknownStoreKey", "{\"steps\": [{\"set\": {\"store\": {\n\"Money\": 5}}}]}", 2,
                "unknown store key \"Money\""},
        BadFile{"StoreTypeFromTheKeyTable",
                "{\"steps\": [{\"set\": {\"store\": {\"CurrentCar\": 1.5}}}]}", 1,
                "the store key \"CurrentCar\" holds an int: expected a whole number, found the "
                "number 1.5"},
        BadFile{"BoundsOnAStringKey",
                "{\"steps\": [{\"expect\": {\"store\": {\"tutorial\": {\"min\": 1}}}}]}", 1,
                "holds a string; bounds need a number"},
        BadFile{"BoundsUpsideDown",
                "{\"steps\": [{\"expect\": {\"text\": {\"A\": {\"min\": 2, \"max\": 1}}}}]}", 1,
                "min above max"},
        BadFile{"TextOfAnotherType", "{\"steps\": [{\"expect\": {\"text\": {\"A\": 5}}}]}", 1,
                "must be a text in quotes or bounds"}),
    [](const auto& c) { return std::string(c.param.name); });

// At 30 frames a second, 3 s become 90 frames and 0.5 s become 15. The wait of 1e-400 is too small
// for a double and counts as 0 frames, whereas the 1e400 of HugeNumber is refused.
TEST(ScenarioFile, TurnsTimesIntoFramesAtTheRunsRate) {
    const app::Scenario s = ScenarioFile::parse(R"({"scene": "DriftPad", "steps": [
        {"hold": ["GasButton", "LeftButton"], "for": 3,
         "during": [{"tap": "HandbrakeButton", "after": 0.5}]},
        {"wait": 1e-400},
        {"until": {"scene": 8}},
        {"key": ["space", "a"]}
    ]})",
                                                "s.json", 30);
    EXPECT_EQ(std::get<std::string>(s.scene), "DriftPad");
    ASSERT_EQ(s.steps.size(), 4u);
    // The hold and the tap during it become two inputs of the same step, the hold first.
    const auto& hold = s.steps[0].inputs;
    ASSERT_EQ(hold.size(), 2u);
    EXPECT_EQ(hold[0].names, (std::vector<std::string>{"GasButton", "LeftButton"}));
    EXPECT_EQ(hold[0].frames, 90);
    EXPECT_EQ(hold[1].startFrame, 15);
    EXPECT_EQ(s.steps[1].frames, 0);
    EXPECT_EQ(s.steps[2].frames, 60 * 30);  // the default timeout
    EXPECT_EQ(s.steps[3].inputs[0].keys, (std::vector<int>{32, 'a'}));
    EXPECT_EQ(s.steps[3].inputs[0].frames, 1);  // "for" defaults to one frame
}

// Only the kind of failure is checked: a damaged text that still parses, such as one with a letter
// of a widget name changed to 9, passes too.
TEST(ScenarioFile, EveryCutOrChangedByteIsRefusedCleanly) {
    // Malformed input never gets past the parser as anything but a ScenarioError.
    const std::string good = R"({"scene": 8, "steps": [
        {"set": {"store": {"TotalScore_": 5000, "tutorial": null}}},
        {"hold": ["GasButton"], "for": 3, "during": [{"drag": "W", "to": [1, 2]}]},
        {"until": {"text": {"SpeedText": {"min": 30}}, "analytics": {"contains": ["a"]}},
         "timeout": 5, "allowErrors": true, "note": "\u00e9\n"}
    ]})";
    // If the whole text did not parse, the damaged copies would stop at the same fault and reach
    // little of the parser.
    ASSERT_NO_THROW(ScenarioFile::parse(good, "s.json", 60));
    auto parses = [](const std::string& text) {
        try {
            ScenarioFile::parse(text, "s.json", 60);
        } catch (const ScenarioError&) {
        }
    };
    for (std::size_t cut = 0; cut < good.size(); ++cut) parses(good.substr(0, cut));
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Quotes and backslashes move the end of a text, brackets upset the nesting, '\xff' never
        // occurs in UTF-8, and '\0' would cut the input short for code that treats it as a C
        // string.
        for (const char replacement : {'\0', '"', '{', ']', '9', '-', '\\', '\xff'}) {
            std::string changed = good;
            changed[at] = replacement;
            parses(changed);
        }
    }
}

}  // namespace
