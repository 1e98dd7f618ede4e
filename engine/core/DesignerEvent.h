#pragma once
// Designer-set events: an ordered list of bound calls that content wires up when a scene is
// assembled. Firing does not catch: an exception in one call ends the firing, and the
// dispatcher around the callback that fired it logs it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class DesignerEventOf {
public:
    using Call = std::function<void(Args...)>;

    // `description` says what the call does for listings, e.g. "Panel.Vexa_MobileButtons.
    // ChangeCamera()"; calls bound in code may leave it empty.
    void addCall(Call call, std::string description = {}) {
        calls_.push_back(std::move(call));
        descriptions_.push_back(std::move(description));
    }
    void clear() {
        calls_.clear();
        descriptions_.clear();
    }
    std::size_t callCount() const { return calls_.size(); }
    const std::vector<std::string>& descriptions() const { return descriptions_; }

    void fire(Args... args) const {
        // A call may rebind the event; fire the list as it stood.
        const std::vector<Call> snapshot = calls_;
        for (const Call& call : snapshot) call(args...);
    }

private:
    std::vector<Call> calls_;
    std::vector<std::string> descriptions_;  // one per call
};

using DesignerEvent = DesignerEventOf<>;

}  // namespace engine
