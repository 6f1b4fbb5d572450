/*
 * Drives one node's local matrix from a bone's keys. Update advances the time, KeyPose asks the
 * state for a pair of frames and interpolates their keys, and the product with the rest matrix is
 * written through m_target. SceneNode runs its controllers before it derives the world matrix, so
 * the pose shows in the same frame.
 */
#include "scene/NodeAnimator.h"

#include "scene/AnimState.h"
#include "scene/BoneTrack.h"
#include "scene/SceneNode.h"

NodeAnimator::NodeAnimator(const NodeAnimator& source, Matrix4* target)
    : StateAnimController(source), m_rest(source.m_rest), m_track(source.m_track), m_target(target)
{
}

NodeAnimator::NodeAnimator() = default;
NodeAnimator::~NodeAnimator() = default;

void NodeAnimator::SetBoneTrack(BoneTrack* track) { m_track.Reset(track); }

std::unique_ptr<StateAnimController> NodeAnimator::CloneForNode(SceneNode* node) const
{
    if (node == nullptr)
        return nullptr;
    // The copy keeps a raw pointer to the node's matrix, so it must not outlive the node.
    return std::unique_ptr<StateAnimController>(new NodeAnimator(*this, &node->GetMatrix()));
}

bool NodeAnimator::KeyPose(Matrix4& pose)
{
    // Written as a negated comparison so that a NaN rate is turned away too.
    if (m_state == nullptr || m_track == nullptr || !(m_state->framesPerSecond > 0.0f))
        return false;
    int32_t frame = 0, next = 0;
    float blend = 0.0f;
    const bool blended = m_state->ComputeFrame(m_time, frame, next, blend);
    const std::vector<BoneKey>& keys = m_track->Keys();
    const auto held = [&](int32_t k) { return k >= 0 && size_t(k) < keys.size(); };
    // The second frame matters only when blending; otherwise it may lie outside the track.
    if (!held(frame) || (blended && !held(next)))
        return false;
    const BoneKey& a = keys[size_t(frame)];
    Quaternion rotation = a.rotation;
    Vector3 position = a.position;
    if (blended) {
        const BoneKey& b = keys[size_t(next)];
        position = Vector3::Lerp(a.position, b.position, blend);
        rotation = Quaternion::Slerp(a.rotation, b.rotation, blend);
    }
    rotation.ToMatrix(pose);
    pose.m[12] = position.x;
    pose.m[13] = position.y;
    pose.m[14] = position.z;
    return true;
}

void NodeAnimator::Update(float dt)
{
    m_time += dt;
    if (m_target == nullptr)
        return;
    Matrix4 pose;
    if (!KeyPose(pose))
        pose.SetIdentity();
    m_rest.Multiply(*m_target, pose);
}
