// A lifetime token for asynchronous callbacks. An object that asks for a callback keeps a token
// as a member and guards the request with it; once the token is destroyed or invalidated, the
// callback is skipped instead of calling into a requester that is gone.
// Main thread only (the guarded callbacks run on the main thread).
#pragma once

#include <memory>

namespace engine {

class CallbackToken {
public:
    CallbackToken() : _alive(std::make_shared<char>(0)) {}
    CallbackToken(const CallbackToken&) = delete;
    CallbackToken& operator=(const CallbackToken&) = delete;

    // Every callback guarded so far is dropped; later guards work again.
    void invalidate() { _alive = std::make_shared<char>(0); }
    std::weak_ptr<const void> watch() const { return _alive; }

private:
    std::shared_ptr<char> _alive;
};

}  // namespace engine
