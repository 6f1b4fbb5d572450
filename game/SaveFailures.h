#pragma once
#include "core/String.h"

#include <deque>
#include <set>

// The saves of the player's files and the editor's that failed on the disk,
// held for the view to tell the player. Each failure is told once: a file
// that keeps failing (saved again and again) is told again only after a
// save of it succeeded. A run whose folder was found unwritable at the start
// has said so already: failures are dropped, not held, until a save of any
// file succeeds; from then on each is told as above.
class SaveFailures {
public:
    struct Failure {
        // The file on the disk (a data name's per-user copy).
        String file;
        // The system's reason ("No space left on device").
        String reason;
    };

    // After a save of `file` (a path, or a data name) was attempted. A
    // failure takes its reason from the last error, which it clears; one
    // without a reason wrote nothing (its name was refused, logged) and is
    // not told.
    void Note(const String& file, bool saved);
    // The folder could not be written at the start, and the player was told:
    // failures noted from now on are dropped until a save of any file succeeds.
    void Mute() { m_muted = true; }
    // The oldest failure not yet told, or false when none waits.
    bool Take(Failure& failure);

private:
    std::deque<Failure> m_waiting;
    // Files told (or waiting) whose saves have failed since.
    std::set<String> m_failing;
    bool m_muted = false;
};
