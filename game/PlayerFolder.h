#pragma once
#include "core/String.h"

#include <vector>

// The disk work the model does in the per-user folder, apart from reading and
// writing its own files: whether that folder can be written, and which of the
// player's own level files lie there. The model is given one; a test may give
// it another that answers without the disk.
class PlayerFolder {
public:
    PlayerFolder() = default;
    virtual ~PlayerFolder() = default;
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    // The folder the per-user files are saved in (the per-user files folder
    // and "data/"), made when missing, as a save would make it.
    static String SaveFolder();

    // Whether a new file can be made in SaveFolder(), found by making one and
    // removing it again; false, with the system's reason as the last error,
    // when it cannot.
    virtual bool CanWrite() const;

    // The data names ("data/levels/<file>") of the level files (".lvl" after
    // at least one letter, in any case) in the per-user "data/levels/" that
    // none of `listed` names, however its letter case is written, and that
    // are safe data names; "level9" before "level10": shorter names first.
    virtual std::vector<String> UnlistedLevelFiles(const std::vector<String>& listed) const;
};
