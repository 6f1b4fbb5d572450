#pragma once
#include "core/Matrix4.h"
#include "scene/StateAnimController.h"

class BoneTrack;

// Poses one bone node of an animated model from the bone's key track,
// playing the current state of its set: the node's local matrix becomes
// rest x key, the key blended between two frames where the state says so.
// Without a state, or for a frame the track does not hold (a state that
// starts before the first frame or runs past the last, a rate of 0), the
// bone keeps its rest pose.
class NodeAnimator : public StateAnimController {
public:
    NodeAnimator();
    // The source's set (current state restarted), track and rest matrix,
    // driving `target`.
    NodeAnimator(const NodeAnimator& source, Matrix4* target);
    NodeAnimator& operator=(const NodeAnimator&) = delete;
    // Releases the track.
    ~NodeAnimator() override;

    void SetBoneTrack(BoneTrack* track);
    BoneTrack* GetBoneTrack() const { return m_track.Get(); }
    void SetRestMatrix(const Matrix4& rest) { m_rest = rest; }
    const Matrix4& GetRestMatrix() const { return m_rest; }
    Matrix4* GetTarget() const { return m_target; }

    void Update(float dt) override;
    // A copy driving the node's local matrix.
    std::unique_ptr<StateAnimController> CloneForNode(SceneNode* node) const override;

private:
    // The key pose of the current time into `pose`; false when there is none.
    bool KeyPose(Matrix4& pose);

    Matrix4 m_rest;
    RefPtr<BoneTrack> m_track;
    Matrix4* m_target = nullptr;
};
