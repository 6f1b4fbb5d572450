/*
 * Copies a scene tree depth first: Build has the root accept the builder, the visit method for the
 * node's kind copy-constructs it, and Attach links the copy and goes on to the source's children.
 * The copy whose children are being built is the shared state between these calls.
 */
#include "scene/InstanceBuilder.h"

#include "scene/AnimatedModelInstance.h"
#include "scene/Billboard.h"
#include "scene/Light.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"
#include "scene/SpriteEmitter.h"

std::unique_ptr<SceneNode> InstanceBuilder::Build(SceneNode* root)
{
    m_root.reset();
    m_current = nullptr;
    if (root != nullptr)
        root->Accept(this);
    m_current = nullptr;
    return std::move(m_root);
}

void InstanceBuilder::Attach(std::unique_ptr<SceneNode> copy, SceneNode* source)
{
    for (const std::unique_ptr<StateAnimController>& controller : source->GetControllers())
        copy->AddController(controller.get());
    // Kept per call so that siblings share a parent: for A with children B and C, C hangs under A
    // again once B's subtree is done.
    SceneNode* const remembered = m_current;
    m_current = copy.get();
    if (remembered == nullptr)
        m_root = std::move(copy);
    else
        remembered->AddChild(std::move(copy));
    source->VisitChildren(this);
    m_current = remembered;
}

void InstanceBuilder::VisitLight(Light* node) { Attach(std::make_unique<Light>(*node), node); }
void InstanceBuilder::VisitBillboard(Billboard* node) { Attach(std::make_unique<Billboard>(*node), node); }
void InstanceBuilder::VisitSpriteEmitter(SpriteEmitter* node) { Attach(std::make_unique<SpriteEmitter>(*node), node); }

// The bone nodes come with the children; the copy's table then points at them.
void InstanceBuilder::VisitAnimatedModelInstance(AnimatedModelInstance* node)
{
    auto copy = std::make_unique<AnimatedModelInstance>(*node);
    // Attach takes the ownership, so the pointer needed for binding the bones is taken before the
    // move.
    AnimatedModelInstance* const held = copy.get();
    Attach(std::move(copy), node);
    held->BindBones();
}

void InstanceBuilder::VisitModelInstance(ModelInstance* node) { Attach(std::make_unique<ModelInstance>(*node), node); }

void InstanceBuilder::VisitNode(SceneNode* node) { Attach(std::make_unique<SceneNode>(*node), node); }
