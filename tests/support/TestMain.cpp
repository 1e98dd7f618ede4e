#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log ring; echoing every line would bury the test output.
    engine::Log::setEcho(std::getenv("SIDESLIP_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
