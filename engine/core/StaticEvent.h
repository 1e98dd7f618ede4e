#pragma once
// Static events raised with an argument (a car spawned, a camera announced). Handlers owned by
// a component are skipped once it is gone, and while another runtime than the component's is
// current: a world simulated beside the running one (a ghost car's) does not hear the running
// one's events, nor it the side world's. Each handler runs inside the dispatcher, so one
// failing handler does not stop the others.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

template <class... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token subscribe(const Component& owner, Handler handler) {
        handlers_.push_back({next_, Ref<const Component>(&owner), true, std::move(handler)});
        return next_++;
    }
    Token subscribe(Handler handler) {
        handlers_.push_back({next_, {}, false, std::move(handler)});
        return next_++;
    }
    void unsubscribe(Token token) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [&](const Entry& e) { return e.token == token; }),
                        handlers_.end());
    }
    void raise(Args... args) {
        const std::vector<Entry> snapshot = handlers_;
        const Runtime* raisedIn = Runtime::hasCurrent() ? &Runtime::current() : nullptr;
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner) continue;
            const Component* owner = e.owner.tryGet();
            if (owner && raisedIn && &owner->sceneObject().runtime() != raisedIn) continue;
            try {
                e.handler(args...);
            } catch (const std::exception& ex) {
                report(owner, ex.what());
            } catch (...) {
                report(owner, Runtime::unknownException);
            }
        }
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [](const Entry& e) { return e.owned && !e.owner; }),
                        handlers_.end());
    }
    std::size_t handlerCount() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    static void report(const Component* owner, const char* message) {
        if (Runtime::hasCurrent()) {
            Runtime::current().logFailure(owner, "static event handler", message);
        } else {
            Log::error(std::string("static event handler: ") + message);
        }
    }

    struct Entry {
        Token token;
        Ref<const Component> owner;
        bool owned;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token next_ = 1;
};

}  // namespace engine
