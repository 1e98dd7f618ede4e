/*
 * Implements the shared reset by restoring only the engine's content directory.
 */
#include "engine/content/ContentPaths.h"
#include "tests/support/SharedState.h"

namespace tests {

void resetSharedState() {
    engine::resetContentDirectory();
}

}  // namespace tests
