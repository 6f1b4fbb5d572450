#pragma once
#include "render/ExtensionHandler.h"

// Counts the buffer objects the renderer asks the driver to make and to
// delete while it lives, by standing in for the extension's two entry
// points (and handing each call on). One at a time.
class BufferCalls {
public:
    BufferCalls()
    {
        s_gen = rnd::ExtensionHandler::glGenBuffersARB;
        s_delete = rnd::ExtensionHandler::glDeleteBuffersARB;
        s_made = s_deleted = 0;
        if (s_gen)
            rnd::ExtensionHandler::glGenBuffersARB = &Gen;
        if (s_delete)
            rnd::ExtensionHandler::glDeleteBuffersARB = &Delete;
    }
    ~BufferCalls()
    {
        if (s_gen)
            rnd::ExtensionHandler::glGenBuffersARB = s_gen;
        if (s_delete)
            rnd::ExtensionHandler::glDeleteBuffersARB = s_delete;
    }
    BufferCalls(const BufferCalls&) = delete;
    BufferCalls& operator=(const BufferCalls&) = delete;

    // Both since the last Reset (or the start).
    int Made() const { return s_made; }
    int Deleted() const { return s_deleted; }
    void Reset() { s_made = s_deleted = 0; }

private:
    static void APIENTRY Gen(GLsizei n, GLuint* ids)
    {
        s_made += n;
        s_gen(n, ids);
    }
    static void APIENTRY Delete(GLsizei n, const GLuint* ids)
    {
        // Deleting name 0 deletes nothing.
        for (GLsizei i = 0; i < n; ++i)
            s_deleted += ids[i] != 0;
        s_delete(n, ids);
    }

    static inline PFNGLGENBUFFERSARBPROC s_gen = nullptr;
    static inline PFNGLDELETEBUFFERSARBPROC s_delete = nullptr;
    static inline int s_made = 0;
    static inline int s_deleted = 0;
};
