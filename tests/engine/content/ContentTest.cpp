/*
 * Reads JSON content through typed accessors and pins down both the values returned and the exact
 * wording of refusals. Text becomes a document, its root node hands out members, and a bad value
 * surfaces as a ContentError carrying the file, a JSON pointer and what was expected. Most cases
 * parse strings under a made-up file name; the fixture for paths and loading writes real files
 * below a temporary content directory. That directory and the environment variable are
 * process-wide state, so the order of setting and reading them matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/ContentScan.h"

using engine::Color;
using engine::ContentDocument;
using engine::ContentError;
using engine::ContentNode;
using engine::NumberRange;
using engine::Vector3;

namespace {

// The document is a temporary that is gone when this returns, so the callers rely on a node
// staying usable without it. The file name given here is the one the expected messages start with.
ContentNode parse(const std::string& text) {
    return ContentDocument::parse(text, "cars/test.json").root();
}

TEST(Content, ReadsTheValuesItIsAskedFor) {
    const ContentNode root = parse(R"({
        // comments explain content
        "mass": 1200, "name": "Vexa", "drift": true, "grip": 0.9,
        "com": [0, 0.4, -0.1], "paint": "#ff8000", "glass": [0.1, 0.2, 0.3, 0.5],
        "wheels": [{"radius": 0.34}, {"radius": 0.35}],
        "behaviour": "Drift"
    })");
    EXPECT_EQ(root.number("mass", NumberRange::above(0)), 1200);
    EXPECT_EQ(root.integer("mass"), 1200);
    EXPECT_EQ(root.string("name"), "Vexa");
    EXPECT_TRUE(root.boolean("drift"));
    EXPECT_EQ(root.vector3("com"), Vector3(0, 0.4f, -0.1f));
    // Each pair of hex digits is divided by 255: ff gives 1, 80 gives 128 / 255 and 00 gives 0.
    // With no fourth pair, alpha is 1.
    EXPECT_EQ(root.color("paint"), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(root.color("glass"), Color(0.1f, 0.2f, 0.3f, 0.5f));
    // The bounds 2 and 4 apply to the array's length, and two wheels just meet the lower one.
    EXPECT_EQ(root.array("wheels", 2, 4).at(1).number("radius"), 0.35);
    // The result is the position in the list of choices, counted from 0.
    EXPECT_EQ(root.choice("behaviour", {"Simple", "Drift"}), 1u);
    // Fallbacks answer for missing members only.
    EXPECT_EQ(root.number("topSpeed", 130.0), 130.0);
    // The member is present, so its 0.9 wins over the fallback of 0.5.
    EXPECT_EQ(root.number("grip", 0.5), 0.9);
    EXPECT_EQ(root.string("missing", "x"), "x");
    EXPECT_EQ(root.vector3("missing", Vector3::one()), Vector3::one());
}

// One refused read: the text to parse, the access that must throw, and the full message it must
// throw with. The first field also becomes the test's name, so it may hold only letters, digits
// and underscores and must differ from the others.
struct BadCase {
    const char* what;
    const char* json;
    std::function<void(const ContentNode&)> read;
    const char* message;
};

class ContentRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(ContentRefusal, NamesTheFileThePointerAndWhatWasExpected) {
    try {
        GetParam().read(parse(GetParam().json));
        // Reached only when the read did not throw; FAIL records the failure and leaves the test.
        FAIL() << "accepted a bad value";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
        EXPECT_EQ(e.file(), "cars/test.json");
    }
}

// Pointers are built from the path of accesses, with array positions counted from 0. Inside a key,
// "~" is written "~0" and "/" is written "~1", so member "c~d" of "a/b" becomes /a~1b/c~0d and
// cannot be mistaken for a deeper path. An error at the root has an empty pointer, and its message
// goes straight from the file to the expectation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRefusal,
    ::testing::Values(
        BadCase{"shortVector", R"({"barriers": [{}, {}, {}, {"size": [1, 2]}]})",
                [](const ContentNode& r) { r.array("barriers").at(3).vector3("size"); },
                "cars/test.json: /barriers/3/size: expected an array of 3 numbers, found [1,2]"},
        BadCase{"missing", R"({"wheels": [{}]})",
                [](const ContentNode& r) { r.array("wheels")[0].number("radius"); },
                "cars/test.json: /wheels/0/radius: expected a number, found nothing"},
        BadCase{"outOfRange", R"({"damp": 0})",
                [](const ContentNode& r) { r.number("damp", NumberRange::above(0)); },
                "cars/test.json: /damp: expected a number > 0, found 0"},
        BadCase{"presentButBad", R"({"grip": "high"})",
                [](const ContentNode& r) { r.number("grip", 1.0, NumberRange::between(0, 2)); },
                "cars/test.json: /grip: expected a number from 0 to 2, found \"high\""},
        BadCase{"notInteger", R"({"laps": 2.5})", [](const ContentNode& r) { r.integer("laps"); },
                "cars/test.json: /laps: expected an integer, found 2.5"},
        BadCase{"badColour", R"({"paint": "#12345"})",
                [](const ContentNode& r) { r.color("paint"); },
                "cars/test.json: /paint: expected a colour: \"#rrggbb\", \"#rrggbbaa\" or an array "
                "of 3 or 4 "
                "numbers from 0 to 1, found \"#12345\""},
        BadCase{"unknownMember", R"({"mass": 1, "maas": 2})",
                [](const ContentNode& r) { r.allowOnly({"mass"}); },
                "cars/test.json: /maas: expected no such member (known: mass), found 2"},
        BadCase{
            "notAChoice", R"({"behaviour": "drift"})",
            [](const ContentNode& r) {
                // Choices are compared with their case, so "drift" does not match "Drift".
                r.choice("behaviour", {"Simple", "Drift"});
            },
            "cars/test.json: /behaviour: expected one of \"Simple\" \"Drift\", found \"drift\""},
        BadCase{"escapedKey", R"({"a/b": {"c~d": true}})",
                [](const ContentNode& r) { r.member("a/b").number("c~d"); },
                "cars/test.json: /a~1b/c~0d: expected a number, found true"},
        BadCase{"rootNotObject", R"([1, 2])", [](const ContentNode& r) { r.has("x"); },
                "cars/test.json: expected an object, found [1,2]"},
        BadCase{"arrayLength", R"({"gears": [1]})",
                [](const ContentNode& r) { r.array("gears", 2, 8); },
                "cars/test.json: /gears: expected an array of 2 to 8 elements, found [1]"}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// What the parser refuses is placed by line, column and pointer; nesting is refused past the
// limit before any tree is built (100,000 levels used to exhaust the stack).
TEST(Content, RefusesTextItCannotTakeWithThePlaceOfTheProblem) {
    // The message is matched as a prefix and the pointer in full.
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // the start of the error's text
        std::string pointer;
    };
    // The brackets are balanced, so depth is the one thing wrong with this text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string deepPointer;
    // Each level adds the two characters "/0". The enclosing object already uses one level, which
    // is why the expected pointers drop one "/0" with substr(2): at a limit of 64 the object is
    // level 1, the array at /track level 2, and the refused level 65 sits at /track followed by 63
    // times "/0".
    for (std::size_t i = 0; i < engine::maxContentDepth; ++i) deepPointer += "/0";
    const Case cases[] = {
        {"syntax", "{\n  \"mass\": 1200,\n  \"name\": }\n",
         "cars/test.json: line 3, column 11: /name: expected valid JSON (syntax error", "/name"},
        {"overflow", "{\"body\": {\n  \"mass\": 1e400}}",
         "cars/test.json: line 2, column 11: /body/mass: expected a finite number (number "
         "overflow parsing '1e400')",
         "/body/mass"},
        {"overflowInArray", "{\"a/b\": [1, -1e400]}",
         "cars/test.json: line 1, column 13: /a~1b/1: expected a finite number", "/a~1b/1"},
        {"tooDeep", "{\"track\": " + deep + "}",
         "cars/test.json: /track" + deepPointer.substr(2) +
             ": expected at most 64 levels of nesting, found deeper",
         "/track" + deepPointer.substr(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // Comparing just the start leaves the parser's own wording after "syntax error" free
            // to change.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
            EXPECT_EQ(e.pointer(), c.pointer);
        }
    }
    // The limit itself is fine.
    const std::string deepest =
        std::string(engine::maxContentDepth, '[') + std::string(engine::maxContentDepth, ']');
    // Here no object surrounds the arrays, so as many arrays as the limit allows must still parse.
    EXPECT_NO_THROW(parse(deepest));
}

// Content numbers end up in floats: a finite double past the float range would arrive as
// infinity, so even a reader with no range of its own refuses it.
TEST(Content, NumbersPastTheFloatRangeAreRefusedEverywhere) {
    // The largest float is about 3.4e38, so 3e38 fits while -3.5e38 and 1e39 do not. The refused
    // reads cover a plain number, one with a fallback and an element of a vector.
    const ContentNode root = parse(R"({"x": 1e308, "v": [0, 1e39, 0], "n": -3.5e38, "ok": 3e38})");
    EXPECT_THROW(root.number("x"), ContentError);
    EXPECT_THROW(root.number("n", 0.0), ContentError);
    EXPECT_THROW(root.vector3("v"), ContentError);
    EXPECT_EQ(root.number("ok"), 3e38);
    try {
        // The fallback does not rescue a bad element, and the range given by the caller shows up
        // in the message as "from -100 to 100".
        root.vector3("v", Vector3::zero(), NumberRange::within(100));
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cars/test.json: /v: expected an array of 3 numbers from -100 to 100, found "
                  "[0,1e+39,0]");
    }
}

// Gives each test a content directory of its own on disk and removes it afterwards, whatever the
// test left inside.
class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share files.
        directory_ = std::filesystem::temp_directory_path() /
                     ("sideslip-content-" +
                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An ofstream creates no directories, so the nested folder must exist before a test writes
        // its settings file there.
        std::filesystem::create_directories(directory_ / "resources" / "Vexa Assets");
        engine::setContentDirectory(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    std::filesystem::path directory_;
};

TEST_F(ContentFiles, ResourcePathsMapToJsonFilesUnderResources) {
    // A resource path is given without its extension and lands below "resources" with ".json"
    // added; a content path is taken as it stands, from the content directory itself.
    EXPECT_EQ(engine::resourcePath("Vexa Assets/Vexa_Settings"),
              directory_ / "resources/Vexa Assets/Vexa_Settings.json");
    EXPECT_EQ(engine::contentPath("tracks/test_track.json"), directory_ / "tracks/test_track.json");
    std::ofstream(engine::resourcePath("Vexa Assets/Vexa_Settings")) << R"({"behaviour": "Drift"})";
    const ContentDocument settings =
        ContentDocument::load(engine::resourcePath("Vexa Assets/Vexa_Settings"));
    EXPECT_EQ(settings.root().string("behaviour"), "Drift");
}

TEST_F(ContentFiles, PathsThatLeaveTheContentDirectoryAreRefused) {
    // The second path enters one folder and climbs out of two, so looking for a leading ".." would
    // not catch it. An absolute path and an empty one are refused as well.
    for (const char* bad : {"../secrets", "Vexa Assets/../../x", "/etc/passwd", ""}) {
        EXPECT_THROW(engine::resourcePath(bad), ContentError) << bad;
        EXPECT_THROW(engine::contentPath(bad), ContentError) << bad;
    }
}

TEST_F(ContentFiles, AMissingFileIsRefusedWithItsPath) {
    const std::filesystem::path missing = directory_ / "tracks/none.json";
    try {
        ContentDocument::load(missing);
        FAIL();
    } catch (const ContentError& e) {
        // The error reports the path exactly as it was passed to load, and its text adds the
        // system's reason.
        EXPECT_EQ(e.file(), missing.string());
        EXPECT_EQ(std::string(e.what()),
                  missing.string() + ": cannot be read (No such file or directory)");
    }
}

TEST(ContentDirectory, DefaultsToTheEnvironmentThenTheBuildSetting) {
    const char* before = std::getenv("SIDESLIP_CONTENT_DIR");
    // The pointer from getenv may stop being valid once setenv or unsetenv runs, so the value is
    // copied first.
    const std::string saved = before ? before : "";
    setenv("SIDESLIP_CONTENT_DIR", "/tmp/elsewhere", 1);
    EXPECT_EQ(engine::contentDirectory(), "/tmp/elsewhere");
    unsetenv("SIDESLIP_CONTENT_DIR");
    EXPECT_EQ(engine::contentDirectory().filename(),
              "content");  // the build's folder, or ./content
    // The checks above are EXPECTs, which do not leave the test when they fail, so this line is
    // still reached. A variable that was not set before stays unset.
    if (before) setenv("SIDESLIP_CONTENT_DIR", saved.c_str(), 1);
}

}  // namespace
