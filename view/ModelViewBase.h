#pragma once
#include "game/QuietGameListener.h"

// The quiet listener the views that edit a game derive from, overriding only
// what they need; the level's own data (texts, saving) is not theirs to claim
// by default, so SetTexts answers false.
class ModelViewBase : public QuietGameListener {
public:
    bool SetTexts(std::vector<LevelText>&) override { return false; }
};
