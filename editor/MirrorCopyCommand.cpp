/*
 * Gives CopyCommand snapshots whose position is negated along one axis.
 */
#include "editor/MirrorCopyCommand.h"

#include "editor/BrickSnapshot.h"
#include "game/Brick.h"

MirrorCopyCommand::MirrorCopyCommand(BrickList bricks, EditorState* editor, bool mirrorY, bool mirrorZ)
    : CopyCommand(std::move(bricks), editor, 0), m_mirrorY(mirrorY), m_mirrorZ(mirrorZ)
{
}

BrickSnapshot MirrorCopyCommand::CopyOf(const Brick& source) const
{
    BrickSnapshot copy = BrickSnapshot::Of(source);
    const int element = m_mirrorZ ? 14 : m_mirrorY ? 13 : 12;
    copy.transform.m[element] = -copy.transform.m[element];
    // The rest placement follows the mirrored one, or the copy would keep its source's.
    copy.restPlacement = copy.transform;
    return copy;
}
