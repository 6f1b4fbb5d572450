#pragma once
#include <functional>

// A member operation of one object, called by a dialog or screen when one of
// its buttons is pressed. It counts as set only when both the object and the
// operation are given: a half-set callback is never called, so no call can
// reach a null object. The owner's class is erased, so dialogs need not know
// it.
template <typename... Args>
class BasicMemberCallback {
public:
    BasicMemberCallback() = default;
    template <typename Owner>
    BasicMemberCallback(Owner* owner, void (Owner::*operation)(Args...))
    {
        if (owner != nullptr && operation != nullptr)
            m_call = [owner, operation](Args... args) { (owner->*operation)(args...); };
    }

    bool IsSet() const { return static_cast<bool>(m_call); }
    // Does nothing when unset.
    void operator()(Args... args) const
    {
        if (m_call)
            m_call(args...);
    }

private:
    std::function<void(Args...)> m_call;
};

using MemberCallback = BasicMemberCallback<>;
