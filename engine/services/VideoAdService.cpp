/*
 * Gives each ShowResult its name as text; a value outside the three enumerators reads as "Failed".
 */
#include "engine/services/VideoAdService.h"

namespace engine {

std::string_view showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

}  // namespace engine
