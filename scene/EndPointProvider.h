#pragma once
#include "core/Vector3.h"

// Asked by a lightning node for a beam's end points just before the beam is
// regenerated; it may change either. The base changes nothing.
class EndPointProvider {
public:
    virtual ~EndPointProvider() = default;
    virtual void Next(Vector3& /*end*/, Vector3& /*start*/) {}
};
