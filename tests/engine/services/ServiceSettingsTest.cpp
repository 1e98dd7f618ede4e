/*
 * Reads service settings from short JSON texts and from the shipped file, checking what is
 * accepted and how a bad value is reported. The inline texts go through parse, which names the
 * document services.json, so a refusal can be checked for both its file name and its pointer to
 * the offending member. The refusals form a table of text and pointer pairs run through one
 * parameterised test.
 */
#include "engine/services/ServiceSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"

namespace {

using engine::ShowResult;

engine::ServiceSettings parse(const std::string& text) {
    return engine::readServiceSettings(
        engine::ContentDocument::parse(text, "services.json").root());
}

TEST(ServiceSettings, TheShippedFileLoadsAndMissingMembersKeepTheirDefaults) {
    const auto shipped =
        engine::loadServiceSettings(engine::contentPath(engine::serviceSettingsFile));
    EXPECT_TRUE(shipped.reachable);
    EXPECT_EQ(shipped.video.defaultPlacement, "video");

    const auto s = parse(R"({ "mediation": { "fillRate": 0 },
                              "video": { "result": ["skipped", "finished"] } })");
    EXPECT_EQ(s.mediation.fillRate, 0);
    // Compared with a default-constructed struct rather than a number, so changing the default
    // does not break the test.
    EXPECT_EQ(s.mediation.loadFailureCode, engine::MediationSimulation{}.loadFailureCode);
    EXPECT_EQ(s.video.results,
              (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
    // A bare string is accepted in place of a list and reads as a list of one.
    EXPECT_EQ(parse(R"({"video": {"result": "failed"}})").video.results,
              std::vector<ShowResult>{ShowResult::Failed});
    const auto late = parse(R"({"video": {"resultDeliveries": 2, "resultDelayFrames": 40}})");
    EXPECT_EQ(late.video.resultDeliveries, 2);
    EXPECT_EQ(late.video.resultDelayFrames, 40);
}

struct BadSettings {
    const char* text;
    const char* pointer;
};

class BadServiceSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadServiceSettings, AreRefusedNamingTheMember) {
    try {
        parse(GetParam().text);
        // Reached only when parse did not throw. An exception of another type escapes the catch
        // below and fails the test as well.
        FAIL() << "accepted " << GetParam().text;
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), "services.json");
        // The pointer goes as deep as the fault: the 2 in ["finished", 2] gives /video/result/1,
        // while an empty list gives /video/result.
        EXPECT_EQ(e.pointer(), GetParam().pointer) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadServiceSettings,
    ::testing::Values(
        BadSettings{R"({"mediation": {"fillRate": 1.5}})", "/mediation/fillRate"},
        BadSettings{R"({"mediation": {"loadDelay": -1}})", "/mediation/loadDelay"},
        BadSettings{R"({"mediation": {"filRate": 1}})", "/mediation/filRate"},
        BadSettings{R"({"video": {"result": "maybe"}})", "/video/result"},
        BadSettings{R"({"video": {"result": ["finished", 2]}})", "/video/result/1"},
        BadSettings{R"({"video": {"result": []}})", "/video/result"},
        BadSettings{R"({"video": {"defaultPlacement": "banner"}})", "/video/defaultPlacement"},
        BadSettings{R"({"video": {"resultDeliveries": 0}})", "/video/resultDeliveries"},
        BadSettings{R"({"video": {"resultDelayFrames": 1.5}})", "/video/resultDelayFrames"},
        BadSettings{R"({"reachable": "yes"})", "/reachable"}));

}  // namespace
