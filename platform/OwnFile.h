#pragma once
#include <string>

namespace platform {

// Opens `path` with the open(2) `flags`, adding O_NOFOLLOW and O_CLOEXEC and
// retrying when a signal breaks in, but never through a link: a link at the
// path (which may name any file of the user's) is removed, what it names is
// left alone, and a plain file is made in its place (`replacedLink` is then
// set), even where `flags` would not create one. A file another opener makes
// there in between is opened as it is. The descriptor, or -1 with errno set.
int OpenOwnFile(const std::string& path, int flags, bool& replacedLink);

} // namespace platform
