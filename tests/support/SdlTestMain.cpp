#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

// SDL tests run on SDL's dummy video and audio drivers, whatever machine they are on.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::setEcho(std::getenv("SIDESLIP_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
