#pragma once

class RenderList;
struct Vector3;

// One short-lived effect started by a game event; the list of running
// effects updates it every frame until it reports that it has finished.
class EffectInstance {
public:
    virtual ~EffectInstance() = default;
    // False once the effect has finished; the list then deletes it.
    virtual bool Update(float frameTime, RenderList& renderList) = 0;
    virtual bool Start(const Vector3& position, const Vector3& direction) = 0;
};
