#pragma once

// Base of every shared resource. The count starts at 0; each holder that
// keeps the object acquires it, and the release that takes the count from 1
// to 0 deletes the object. Counts are plain integers (one thread).
class RefCounted {
public:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void Acquire() { ++m_count; }
    // Deletes the object when the count was 1 before the release.
    void Release()
    {
        if (m_count-- == 1)
            delete this;
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};
