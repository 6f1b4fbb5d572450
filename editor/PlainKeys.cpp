#include "editor/PlainKeys.h"

#include "gui/InputState.h"
#include "platform/VirtualKey.h"

void PlainKeys::Update(const InputState& input)
{
    const bool ctrl = input.IsKeyDown(platform::kVkCtrl);
    for (int k = 0; k < int(m_released.size()); ++k) {
        // The release ends the press before it, even when the key went down
        // again between the two reads.
        m_released[k] = input.KeyReleased(k) && !m_withCtrl[k] && !ctrl;
        if (!input.IsKeyDown(k))
            continue;
        // A key down but not held went down anew since the last frame.
        m_withCtrl[k] = (input.IsKeyHeld(k) && m_withCtrl[k]) || ctrl;
    }
}
