/*
 * Keeps a tree of owned nodes and works on it in two passes. Update goes down computing world
 * matrices and comes back up merging the children's spheres into their parents'; Render then goes
 * down again and culls whole subtrees by those spheres, so it relies on an earlier update. Within
 * a node the order is PreUpdate, controllers, world matrix, children, PostUpdate, which lets a
 * derived class read the finished world sphere in PostUpdate. A hidden node stops both passes for
 * its subtree.
 */
#include "scene/SceneNode.h"

#include "core/Matrix3.h"
#include "core/Ray.h"
#include "render/Camera.h"
#include "render/ColorRGBA.h"
#include "render/Frustum.h"
#include "render/RenderList.h"
#include "scene/NodeVisitor.h"
#include "scene/StateAnimController.h"

namespace {
// Treats the vector as a point, so the translation in elements 12 to 14 is added. A pure
// translation with m[12] = 5 takes (1, 0, 0) to (6, 0, 0).
Vector3 TransformAsPoint(const Matrix4& t, const Vector3& v)
{
    const float* m = t.m;
    return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                   m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
}
} // namespace

// Out of line, where the controllers' type is complete.
SceneNode::SceneNode() = default;

// The world sphere starts from the local one, because the source's may cover children that the
// copy does not have.
SceneNode::SceneNode(const SceneNode& other)
    : Renderable(), Transform(other), m_world(other.m_world), m_name(other.m_name),
      m_localSphere(other.m_localSphere), m_worldSphere(other.m_localSphere), m_scale(other.m_scale),
      m_effectiveScale(other.m_effectiveScale), m_detailThreshold(other.m_detailThreshold),
      m_rangeOn(other.m_rangeOn), m_minDistance(other.m_minDistance), m_maxDistance(other.m_maxDistance),
      m_visible(other.m_visible)
{
}

SceneNode::~SceneNode()
{
    // Controllers before children, as they always went, and the children
    // front to back.
    m_controllers.clear();
    while (!m_children.empty())
        m_children.pop_front();
}

void SceneNode::SetAnimationState(const String& name)
{
    for (const std::unique_ptr<StateAnimController>& controller : m_controllers)
        controller->SetState(name);
    for (const std::unique_ptr<SceneNode>& child : m_children)
        child->SetAnimationState(name);
}

void SceneNode::ResetAnimationState()
{
    for (const std::unique_ptr<StateAnimController>& controller : m_controllers)
        controller->SetFirstState();
    for (const std::unique_ptr<SceneNode>& child : m_children)
        child->ResetAnimationState();
}

void SceneNode::AddController(StateAnimController* controller)
{
    if (controller == nullptr)
        return;
    // A controller that gives no copy for this node adds nothing.
    if (std::unique_ptr<StateAnimController> copy = controller->CloneForNode(this))
        m_controllers.push_back(std::move(copy));
}

void SceneNode::Accept(NodeVisitor* visitor) { visitor->VisitNode(this); }

void SceneNode::VisitChildren(NodeVisitor* visitor)
{
    for (const std::unique_ptr<SceneNode>& child : m_children)
        child->Accept(visitor);
}

void SceneNode::Draw(Camera*, RenderList*) {}
void SceneNode::PreUpdate(float) {}
void SceneNode::PostUpdate(float) {}

SceneNode* SceneNode::AddChild(std::unique_ptr<SceneNode> child)
{
    if (child == nullptr)
        return nullptr;
    bool held = child->m_parent != nullptr;
    // The root of this tree has no parent, so the test above would miss it; climbing from this
    // node finds it, and this node itself as well. Accepting either would close a cycle of owners.
    for (const SceneNode* up = this; up != nullptr && !held; up = up->m_parent)
        held = up == child.get();
    if (held) {
        // Its parent, or the owner of this tree, holds it already: this
        // second holder lets go without freeing it.
        static_cast<void>(child.release());
        return nullptr;
    }
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void SceneNode::SetDistanceRange(bool on, float minimum, float maximum)
{
    m_rangeOn = on;
    m_minDistance = minimum;
    m_maxDistance = maximum;
}

void SceneNode::Update(float dt)
{
    if (!m_visible)
        return;
    PreUpdate(dt);
    for (const std::unique_ptr<StateAnimController>& controller : m_controllers)
        controller->Update(dt);
    m_world = m_matrix;
    m_effectiveScale = m_scale;
    FinishUpdate(dt);
}

void SceneNode::UpdateChild(float dt, const Matrix4& parentWorld)
{
    if (!m_visible)
        return;
    PreUpdate(dt);
    for (const std::unique_ptr<StateAnimController>& controller : m_controllers)
        controller->Update(dt);
    // The first argument receives the product, parent times local.
    parentWorld.Multiply(m_world, m_matrix);
    m_effectiveScale = (m_parent != nullptr ? m_parent->m_scale : 1.0f) * m_scale;
    FinishUpdate(dt);
}

void SceneNode::FinishUpdate(float dt)
{
    m_worldSphere = m_localSphere;
    if (m_scale != 1.0f) {
        Matrix3 scale;
        scale.SetScale(m_scale);
        Matrix4 scale4;
        scale4.FromMatrix3(scale);
        // The scale goes into the world matrix only, so m_matrix stays unscaled and nothing
        // accumulates from frame to frame. Children inherit it through the matrix passed to them.
        m_world.MultiplyInPlace(scale4);
        m_worldSphere.radius = m_localSphere.radius * m_scale;
    }
    m_worldSphere.centre = TransformAsPoint(m_world, m_localSphere.centre);
    for (const std::unique_ptr<SceneNode>& child : m_children) {
        // The child goes first, so that a visible one has merged its own subtree into its sphere
        // before that sphere is merged here.
        child->UpdateChild(dt, m_world);
        m_worldSphere.Merge(child->m_worldSphere);
    }
    PostUpdate(dt);
}

void SceneNode::Render(Camera* camera, RenderList* list)
{
    if (!m_visible)
        return;
    // The debug shapes are added before any culling, so they also appear for nodes rejected
    // further down.
    if (list->DebugPoints())
        list->AddDebugPoint(m_worldSphere);
    if (list->DebugLines()) {
        const Vector3 origin(m_world.m[12], m_world.m[13], m_world.m[14]);
        static const ColorRGBA colours[3] = {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
        const Vector3 axes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
        for (int i = 0; i < 3; ++i)
            list->AddDebugLineColored(Ray(origin, TransformAsPoint(m_world, axes[i])), colours[i]);
    }
    const float p = camera->ProjectionScale(m_worldSphere.centre);
    const float r = p * m_worldSphere.radius;
    // The area of the sphere's projected circle. With p = 0.5, a radius of 0.1 and an area factor
    // of 1, r is 0.05 and the area about 0.00785, well above the default threshold of 0.0005.
    const float area = r * r * kAreaPi * camera->GetAreaFactor();
    if (area < m_detailThreshold)
        return;
    if (m_rangeOn) {
        const float d = camera->Distance(m_worldSphere.centre);
        // The lower limit is excluded and the upper included, so of two nodes with ranges 0 to 50
        // and 50 to 100 just the first passes at exactly 50.
        if (!(m_minDistance < d && d <= m_maxDistance))
            return;
    }
    // Returning here skips the children too, which works because the sphere was merged from
    // theirs.
    if (!Frustum::SphereVisible(m_worldSphere))
        return;
    Draw(camera, list);
    for (const std::unique_ptr<SceneNode>& child : m_children)
        child->Render(camera, list);
}
