#pragma once
#include "core/XMLSerializable.h"
#include "scene/ModelRef.h"
#include "view/visuals/EffectTypeList.h"

// The look of one of the seven ball types: the model and the effects of its
// bounces, its brick kills and its loss (element "ball").
class BallType : public XMLSerializable {
public:
    static constexpr int kCount = 7;

    BallType();
    BallType(const BallType&) = delete;
    BallType& operator=(const BallType&) = delete;

    // Entry i of the process-wide table of 7, indexed by ball type; null
    // for any other index.
    static BallType* Get(int index);
    // The default state name of type i ("Normal" ... "HeavyNormal"); empty
    // out of range.
    static const char* StateName(int index);

    String state;
    ModelRef file;
    EffectTypeList padBounceEffects;
    EffectTypeList wallBounceEffects;
    EffectTypeList brickBounceEffects;
    EffectTypeList ballLostEffects;
    EffectTypeList brickDestroyEffects;
};
