#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"

using engine::Application;
using engine::Log;
using engine::LogLevel;

namespace {

TEST(Application, HeadlessRunsRecordAndLogAddressesInsteadOfOpeningThem) {
    engine::Runtime rt;
    Log::clear();
    EXPECT_TRUE(Application::openAddress("market://details?id=com.example.game"));
    EXPECT_EQ(Application::openedAddresses(),
              (std::vector<std::string>{"market://details?id=com.example.game"}));
    EXPECT_EQ(
        Log::count(LogLevel::Debug, "address not opened: market://details?id=com.example.game"),
        1u);

    std::vector<std::string> opened;
    Application::setAddressOpener([&](const std::string& a) { opened.push_back(a); });
    EXPECT_TRUE(Application::openAddress("https://example.org/more"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more"}));
    EXPECT_EQ(Application::openedAddresses().size(), 2u);
}

class MalformedAddress : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedAddress, IsRefusedWithAnErrorAndNeverReachesTheOpener) {
    engine::Runtime rt;
    bool called = false;
    Application::setAddressOpener([&](const std::string&) { called = true; });
    Log::clear();
    EXPECT_FALSE(Application::openAddress(GetParam()));
    EXPECT_FALSE(called);
    EXPECT_TRUE(Application::openedAddresses().empty());
    EXPECT_EQ(Log::count(LogLevel::Error, "not opened"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Platform, MalformedAddress,
                         ::testing::Values("", "--help", "example.org/page",
                                           "https://example.org/a b", "https://x\n;rm -rf ~",
                                           "1http://example.org", ":nothing"));

TEST(Application, TheClipboardKeepsTheLastTextAndHandsItToAnInstalledWriter) {
    engine::Runtime rt;
    EXPECT_EQ(Application::clipboardText(), "");
    Application::setClipboardText("first");
    std::vector<std::string> written;
    Application::setClipboardWriter([&](const std::string& text) { written.push_back(text); });
    Application::setClipboardText("second");
    EXPECT_EQ(Application::clipboardText(), "second");
    EXPECT_EQ(written, (std::vector<std::string>{"second"}));
}

TEST(Application, QuitEndsTheRunThroughTheRuntime) {
    engine::Runtime rt;
    Application::quit();
    EXPECT_TRUE(rt.quitRequested());
}

}  // namespace
