#pragma once
#include <string>

namespace platform {

// What OpenOwnFile found at the path and put out of the way.
struct OwnFileReplacement {
    // A link stood there; it was removed, and what it named left alone.
    bool link = false;
    // What stood there when it was no plain file of its own ("a named pipe",
    // "a folder", "a second name of another file", "a file that could not be
    // opened", ...); empty when nothing was set aside.
    std::string what;
    // Where that went ("<path>.bad", ".bad.2", ...); empty when nothing was
    // set aside.
    std::string keptAs;
};

// Opens `path` with the open(2) `flags`, adding O_NOFOLLOW and O_CLOEXEC and
// retrying when a signal breaks in; the open never waits (a pipe gets no
// partner to wait for), and the descriptor answered blocks as usual. Only a
// regular file with this one name, or a character device such as /dev/null
// (which writes through to no file), is ever opened, and O_TRUNC empties
// nothing but such a file:
// - a link at the path (which may name any file of the user's) is removed,
//   what it names left alone;
// - a device node is never moved: one that cannot be opened, or a block
//   device, gives -1;
// - anything else that is no such file, or that `flags` cannot open (a
//   pipe, a folder, a second name of a file elsewhere, a file of mode 000)
//   is renamed to "<path>.bad" (MoveAsideAsBad);
// then a plain file is made in its place, even where `flags` would not
// create one, and `replaced` says what happened. A file another opener makes
// there in between is opened as it is, if it is a plain one of its own. The
// descriptor, or -1 with errno set (also when what stood there could not be
// moved).
int OpenOwnFile(const std::string& path, int flags, OwnFileReplacement& replaced);

} // namespace platform
