#pragma once
// Process-wide state that a test may change: the content directory, the loaded resources
// (vehicle settings, ground materials, wheel catalogue) and the like. The test main puts it
// back before every test, so no test file resets it itself and no test sees another's leftovers.

namespace tests {

// Each test program links the one version that knows the state its libraries hold.
void resetSharedState();

}  // namespace tests
