#pragma once
// Designer-set events: an ordered list of bound calls that content wires up when a scene is
// assembled. Firing does not catch: an exception in one call ends the firing, and the
// dispatcher around the callback that fired it logs it.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class DesignerEventOf {
public:
    using Call = std::function<void(Args...)>;

    void addCall(Call call) { calls_.push_back(std::move(call)); }
    void clear() { calls_.clear(); }
    std::size_t callCount() const { return calls_.size(); }

    void fire(Args... args) const {
        // A call may rebind the event; fire the list as it stood.
        const std::vector<Call> snapshot = calls_;
        for (const Call& call : snapshot) call(args...);
    }

private:
    std::vector<Call> calls_;
};

using DesignerEvent = DesignerEventOf<>;

}  // namespace engine
