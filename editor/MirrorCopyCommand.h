#pragma once
#include "editor/CopyCommand.h"

// Copies bricks onto their mirror places: one coordinate of the position is
// negated (z, else y, else x), the rotation is kept, and each copy joins its
// source's group. Otherwise a CopyCommand.
class MirrorCopyCommand : public CopyCommand {
public:
    // (false, false) mirrors x, (true, false) y, (false, true) z.
    MirrorCopyCommand(BrickList bricks, EditorState* editor, bool mirrorY, bool mirrorZ);

protected:
    BrickSnapshot CopyOf(const Brick& source) const override;

private:
    bool m_mirrorY;
    bool m_mirrorZ;
};
