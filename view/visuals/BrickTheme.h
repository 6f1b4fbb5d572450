#pragma once
#include "core/XMLSerializable.h"
#include "scene/ModelRef.h"
#include "view/visuals/EffectTypeList.h"

#include <vector>

// The look of one brick type in a theme: a model per hit-point state and
// the effects of its hits and its removal (element "brick").
class BrickTheme : public XMLSerializable {
public:
    BrickTheme();
    BrickTheme(const BrickTheme& other);
    BrickTheme& operator=(const BrickTheme& other);

    int brickTypeId = 0;
    std::vector<ModelRef> visuals;
    // A ball hit that the brick survives.
    EffectTypeList ballBounceEffects;
    // Kept and written back; the playing view starts destroyEffects for a
    // ball hit that destroys the brick.
    EffectTypeList ballDestroyEffects;
    // The removal of the brick.
    EffectTypeList destroyEffects;

private:
    void Bind();
};
