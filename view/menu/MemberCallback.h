#pragma once
#include <functional>

// A member operation of one object, called by a dialog or screen when one of
// its buttons is pressed. It counts as set only when both the object and the
// operation are given: a half-set callback is never called, so no call can
// reach a null object. The owner's class is erased, so dialogs need not know
// it.
class MemberCallback {
public:
    MemberCallback() = default;
    template <typename Owner>
    MemberCallback(Owner* owner, void (Owner::*operation)())
    {
        if (owner != nullptr && operation != nullptr)
            m_call = [owner, operation] { (owner->*operation)(); };
    }

    bool IsSet() const { return static_cast<bool>(m_call); }
    // Does nothing when unset.
    void operator()() const
    {
        if (m_call)
            m_call();
    }

private:
    std::function<void()> m_call;
};
