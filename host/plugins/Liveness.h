#pragma once

#include <memory>

namespace quillo {

// The host's one liveness guard. A call that may come after its object has gone (a task posted
// to the run loop, a plug-in's call of its owner, a player's answer, a timer) holds a Watch and
// looks at it first, on the object's thread. A weak reference rather than a pointer cleared by
// hand: every copy of the call learns of the end at once, and no forget() can be missed. Objects
// shared through a shared_ptr are watched by a weak_ptr to them, the same guard.
class Liveness {
public:
    class Watch {
    public:
        bool alive() const { return !token_.expired(); }

    private:
        friend class Liveness;
        explicit Watch(std::weak_ptr<const void> token) : token_(std::move(token)) {}
        std::weak_ptr<const void> token_;
    };

    Watch watch() const { return Watch(token_); }
    // Ends it before the object's other members go (a destructor's first step).
    void end() { token_.reset(); }

private:
    std::shared_ptr<const void> token_ = std::make_shared<int>(0);
};

}  // namespace quillo
