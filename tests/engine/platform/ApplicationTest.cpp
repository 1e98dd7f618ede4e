/*
 * Exercises the application's outward requests: opening web addresses, setting the clipboard and
 * quitting. Each test creates a Runtime before calling Application. Without an installed opener an
 * accepted address is recorded and logged; with one, the opener's result becomes the answer.
 * Refused addresses must stop before either path.
 */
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

TEST(Application, HeadlessRunsRecordWebAddressesAndReportWhatTheOpenerDid) {
    engine::Runtime rt;
    Log::clear();
    EXPECT_TRUE(Application::openAddress("https://example.org/more"));
    EXPECT_TRUE(Application::openAddress("HTTP://example.org:8080/a?b=c#d"));
    EXPECT_EQ(
        Application::openedAddresses(),
        (std::vector<std::string>{"https://example.org/more", "HTTP://example.org:8080/a?b=c#d"}));
    EXPECT_EQ(Log::count(LogLevel::Debug, "address not opened: https://example.org/more"), 1u);

    std::vector<std::string> opened;
    bool starts = true;
    // The lambda refers to the local variables, so changing starts later alters what the installed
    // opener returns without installing it again.
    Application::setAddressOpener([&](const std::string& a) {
        opened.push_back(a);
        return starts;
    });
    // The colons inside the brackets belong to the IPv6 host and must not be read as the start of
    // a port.
    EXPECT_TRUE(Application::openAddress("https://[2001:db8::1]/x"));
    starts = false;  // an opener that could not start is not a success
    EXPECT_FALSE(Application::openAddress("https://example.org/b"));
    // The second address is here although its call returned false, which shows that the failure
    // came from the opener and not from the address check.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://[2001:db8::1]/x", "https://example.org/b"}));
}

class RefusedAddress : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedAddress, IsRefusedWithAWarningAndNeverReachesTheOpener) {
    engine::Runtime rt;
    bool called = false;
    // The assignment also yields true, so an address that slipped through would be reported as
    // opened and fail the first expectation as well.
    Application::setAddressOpener([&](const std::string&) { return called = true; });
    Log::clear();
    EXPECT_FALSE(Application::openAddress(GetParam()));
    EXPECT_FALSE(called);
    EXPECT_TRUE(Application::openedAddresses().empty());
    EXPECT_EQ(Log::count(LogLevel::Warning, "not opened"), 1u);
}

// The cases cover other or malformed schemes, missing hosts, a bad port, control characters
// anywhere in the address, and spaces, quotes or shell characters in the host. The last one has a
// valid host, so its scheme alone must rule it out. With no name generator the cases are numbered,
// and inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Platform, RefusedAddress,
    ::testing::Values("", "market://details?id=com.example.game", "file:///etc/passwd",
                      "javascript:alert(1)", "data:text/html,<b>hi</b>", "ftp://example.org/x",
                      "example.org/page", "//example.org/page", "-https://example.org", "--help",
                      "https://example.org/\n;rm -rf ~", "https://exa\x01mple.org/",
                      "https://example.org/\x7f", "https://", "https:///path", "https://:443/x",
                      "https://user@/x", "https:example.org", "https://exa mple.org/",
                      "https://example.org:80x/", "1http://example.org", ":nothing",
                      "https://$(id)/", "https://`id`.example.org/", "https://a;b.example/",
                      "https://'example.org'/", "https://\"example.org\"/",
                      "https://example.org&calc/", "JavaScript://example.org/%0aalert(1)x"));

TEST(Application, TheClipboardKeepsTheLastTextAndHandsItToAnInstalledWriter) {
    engine::Runtime rt;
    EXPECT_EQ(Application::clipboardText(), "");
    Application::setClipboardText("first");
    std::vector<std::string> written;
    // Installing a writer does not replay the text already held: only "second" reaches it, while
    // clipboardText keeps answering from the stored copy.
    Application::setClipboardWriter([&](const std::string& text) { written.push_back(text); });
    Application::setClipboardText("second");
    EXPECT_EQ(Application::clipboardText(), "second");
    EXPECT_EQ(written, (std::vector<std::string>{"second"}));
}

TEST(Application, QuitEndsTheRunThroughTheRuntime) {
    engine::Runtime rt;
    // Quitting only raises a request on the live Runtime; the call returns, and the flag can be
    // read afterwards.
    Application::quit();
    EXPECT_TRUE(rt.quitRequested());
}

}  // namespace
