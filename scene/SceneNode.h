#pragma once
#include "core/Matrix4.h"
#include "core/Sphere.h"
#include "core/String.h"
#include "core/Transform.h"
#include "render/Renderable.h"

#include <list>
#include <memory>
#include <vector>

class Camera;
class RenderList;
class NodeVisitor;
class StateAnimController;

// A node of a scene tree: local and world transforms, a world bounding
// sphere covering the subtree, owned children and controllers, and culling
// by projected size, camera distance and the view frustum. A plain node
// only groups its children.
class SceneNode : public Renderable, public Transform {
public:
    SceneNode();
    // Copies placement, name, local sphere and culling settings; the copy
    // has no parent, children or controllers.
    SceneNode(const SceneNode& other);
    SceneNode& operator=(const SceneNode&) = delete;
    ~SceneNode() override;

    void Render(Camera* camera, RenderList* list) override;
    virtual void SetAnimationState(const String& name);
    virtual void ResetAnimationState();
    // Adds the node's own copy of the controller; the caller keeps its own.
    virtual void AddController(StateAnimController* controller);
    virtual void Accept(NodeVisitor* visitor);
    virtual void Draw(Camera* camera, RenderList* list);
    virtual void PreUpdate(float dt);
    virtual void PostUpdate(float dt);

    // Updates a root and its subtree once per frame.
    void Update(float dt);
    void UpdateChild(float dt, const Matrix4& parentWorld);

    // The node holds the child from now on and answers it. Refused, with
    // null: a null child, and a node that already has an owner here, that
    // is one with a parent, the node itself or one of its ancestors, so the
    // tree stays a tree. A refused holder is let go without deleting: the
    // node stays with the owner it had.
    SceneNode* AddChild(std::unique_ptr<SceneNode> child);
    // The same, answering the child as the kind it was handed in as.
    template <class Node>
    Node* AddChild(std::unique_ptr<Node> child)
    {
        return static_cast<Node*>(AddChild(std::unique_ptr<SceneNode>(std::move(child))));
    }
    void VisitChildren(NodeVisitor* visitor);

    const std::vector<std::unique_ptr<StateAnimController>>& GetControllers() const { return m_controllers; }
    const std::list<std::unique_ptr<SceneNode>>& GetChildren() const { return m_children; }
    SceneNode* GetParent() const { return m_parent; }

    const Matrix4& GetWorldMatrix() const { return m_world; }
    const String& GetName() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    const Sphere& GetLocalSphere() const { return m_localSphere; }
    void SetLocalSphere(const Sphere& sphere) { m_localSphere = sphere; }
    const Sphere& GetWorldSphere() const { return m_worldSphere; }

    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float GetEffectiveScale() const { return m_effectiveScale; }
    float GetDetailThreshold() const { return m_detailThreshold; }
    void SetDetailThreshold(float threshold) { m_detailThreshold = threshold; }
    void SetDistanceRange(bool on, float minimum, float maximum);
    bool IsDistanceRangeOn() const { return m_rangeOn; }
    float GetMinDistance() const { return m_minDistance; }
    float GetMaxDistance() const { return m_maxDistance; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    // Slightly below the float nearest pi, as the size culling has always used.
    static constexpr float kAreaPi = 3.141592f;

protected:
    Matrix4 m_world;
    String m_name;
    Sphere m_localSphere;
    Sphere m_worldSphere;
    std::vector<std::unique_ptr<StateAnimController>> m_controllers;
    std::list<std::unique_ptr<SceneNode>> m_children;
    SceneNode* m_parent = nullptr;
    float m_scale = 1.0f;
    float m_effectiveScale = 1.0f;
    float m_detailThreshold = 0.0005f;
    bool m_rangeOn = false;
    float m_minDistance = 0.0f;
    float m_maxDistance = 10000.0f;
    bool m_visible = true;

private:
    // Steps shared by a root's and a child's update, after the world matrix
    // and effective scale are set.
    void FinishUpdate(float dt);
};
