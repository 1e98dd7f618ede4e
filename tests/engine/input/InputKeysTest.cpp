/*
 * Feeds scripts of key changes into a runtime frame by frame and compares the down, held and up
 * flags of each frame as short strings. The expected strings pin the queueing rule: a key makes at
 * most one visible change per frame, later ones wait, and a repeated press adds nothing. Flags are
 * read after frame() and before the next one, because down and up last a single frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::InputState;
using engine::Runtime;

namespace {

// "D" went down this frame, "H" is held, "U" went up this frame; "." none of them.
std::string keyState(int key) {
    std::string s;
    if (Input::getKeyDown(key)) s += "D";
    if (Input::getKey(key)) s += "H";
    if (Input::getKeyUp(key)) s += "U";
    return s.empty() ? "." : s;
}

struct KeyScript {
    const char* name;
    // What is queued before each frame.
    std::vector<std::function<void(InputState&)>> beforeFrame;
    // One string per entry of beforeFrame; the whole vectors are compared, so a missing frame
    // fails too.
    std::vector<std::string> expected;
};

class KeyFrames : public ::testing::TestWithParam<KeyScript> {};

TEST_P(KeyFrames, ChangesShowForExactlyOneFrame) {
    Runtime rt;
    InputState& input = rt.service<InputState>();
    std::vector<std::string> seen;
    for (const auto& queue : GetParam().beforeFrame) {
        // A nullptr entry becomes an empty function, which would throw if called; its frame still
        // runs with nothing queued.
        if (queue) queue(input);
        rt.frame(1.0 / 60.0);
        seen.push_back(keyState(' '));
    }
    EXPECT_EQ(seen, GetParam().expected);
}

const auto press = [](InputState& in) { in.pressKey(' '); };
const auto release = [](InputState& in) { in.releaseKey(' '); };
const auto tap = [](InputState& in) {
    in.pressKey(' ');
    in.releaseKey(' ');
};
const auto doubleTap = [](InputState& in) {
    tap(in);
    tap(in);
};
const auto repeatedPress = [](InputState& in) {
    in.pressKey(' ');
    in.pressKey(' ');  // the system's key repeat while held
};

// A double tap queues down, up, down, up at once and needs four frames to play out. Repeats must
// not wait in the same way, or the release in the third frame would not show as U there.
INSTANTIATE_TEST_SUITE_P(
    Input, KeyFrames,
    ::testing::Values(
        KeyScript{"HoldThenRelease", {press, nullptr, release, nullptr}, {"DH", "H", "U", "."}},
        KeyScript{"TapBetweenFrames", {tap, nullptr, nullptr}, {"DH", "U", "."}},
        KeyScript{"DoubleTapBetweenFrames",
                  {doubleTap, nullptr, nullptr, nullptr, nullptr},
                  {"DH", "U", "DH", "U", "."}},
        KeyScript{"RepeatWhileHeldIsNotANewPress",
                  {repeatedPress, repeatedPress, release},
                  {"DH", "H", "U"}},
        KeyScript{"ReleaseOfAKeyNeverPressed", {release, nullptr}, {".", "."}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(InputKeys, OtherKeysAreNotHeldBackByAWaitingOne) {
    Runtime rt;
    InputState& input = rt.service<InputState>();
    input.pressKey(' ');
    input.releaseKey(' ');  // waits for the next frame
    // Queued behind the waiting space release, yet it arrives in the same frame, so waiting is per
    // key.
    input.pressKey('w');
    rt.frame(1.0 / 60.0);
    EXPECT_EQ(keyState(' '), "DH");
    EXPECT_EQ(keyState('w'), "DH");
}

}  // namespace
