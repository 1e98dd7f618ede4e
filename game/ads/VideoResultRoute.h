#pragma once
// How a video's result reaches the ad component that showed it: through a weak handle, so a
// result that comes after the component's end is dropped, and once only, since a network may
// hand the same result over again and one video must never pay its reward twice.
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/VideoAdService.h"

namespace game {

template <class T>
engine::VideoAdService::ResultCallback routeVideoResult(T& receiver,
                                                        void (T::*handle)(engine::ShowResult)) {
    auto answered = std::make_shared<bool>(false);
    return [self = engine::Ref<T>(&receiver), handle, answered](engine::ShowResult result) {
        if (*answered) {
            engine::Log::debug("a repeated video result is ignored");
            return;
        }
        *answered = true;
        if (T* live = self.tryGet()) (live->*handle)(result);
    };
}

}  // namespace game
