#pragma once
#include <cstddef>

// Holds one counted resource (a RefCounted kind T) for as long as the holder
// lives: holding acquires, letting go releases, so the resource's last
// holder to go deletes it. A copy is one more holder; a move hands the hold
// over without touching the count.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Counts itself in on `resource` (null holds nothing).
    explicit RefPtr(T* resource) : m_resource(resource)
    {
        if (m_resource)
            m_resource->Acquire();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_resource) {}
    RefPtr(RefPtr&& other) noexcept : m_resource(other.m_resource) { other.m_resource = nullptr; }
    ~RefPtr() { Reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        Reset(other.m_resource);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_resource;
            m_resource = other.m_resource;
            other.m_resource = nullptr;
            if (old)
                old->Release();
        }
        return *this;
    }

    // Holds `replacement` instead: acquires it before releasing the old one,
    // so holding the same resource again keeps it alive. The holder already
    // points at the new one when the old one's destructor runs.
    void Reset(T* replacement = nullptr)
    {
        if (replacement)
            replacement->Acquire();
        T* old = m_resource;
        m_resource = replacement;
        if (old)
            old->Release();
    }

    T* Get() const { return m_resource; }
    T* operator->() const { return m_resource; }
    T& operator*() const { return *m_resource; }
    explicit operator bool() const { return m_resource != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_resource == b.m_resource; }
    friend bool operator!=(const RefPtr& a, const RefPtr& b) { return a.m_resource != b.m_resource; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_resource == b; }
    friend bool operator!=(const RefPtr& a, const T* b) { return a.m_resource != b; }
    friend bool operator==(const T* a, const RefPtr& b) { return a == b.m_resource; }
    friend bool operator!=(const T* a, const RefPtr& b) { return a != b.m_resource; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_resource == nullptr; }
    friend bool operator!=(const RefPtr& a, std::nullptr_t) { return a.m_resource != nullptr; }

private:
    T* m_resource = nullptr;
};
