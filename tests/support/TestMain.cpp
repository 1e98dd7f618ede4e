#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "tests/support/SharedState.h"

namespace {

// Puts the process-wide state back before each test and after the last one.
class SharedStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { tests::resetSharedState(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { tests::resetSharedState(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log ring; echoing every line would bury the test output.
    engine::Log::setEcho(std::getenv("SIDESLIP_TEST_LOG") != nullptr);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    return RUN_ALL_TESTS();
}
