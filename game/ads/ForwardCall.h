#pragma once
// Hands a call on to the run's ad manager, or, with none in the run, warns and does nothing:
// a button or a level that asks for an ad must never fail because ads are missing.
#include <string>

#include "engine/core/Log.h"

namespace game {

// `caller` names the operation in the warning ("AdCallBacks.ShowVideo"). Returns whether there
// was someone to call.
template <class Manager, class Call>
bool forwardCall(Manager* manager, const std::string& caller, const char* managerName, Call call) {
    if (!manager) {
        engine::Log::warning(caller + ": there is no " + managerName +
                             " in this run; nothing done");
        return false;
    }
    call(*manager);
    return true;
}

}  // namespace game
