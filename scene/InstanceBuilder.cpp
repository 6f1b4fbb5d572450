#include "scene/InstanceBuilder.h"

#include "scene/AnimatedModelInstance.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"

SceneNode* InstanceBuilder::Build(SceneNode* root)
{
    m_current = nullptr;
    if (root != nullptr)
        root->Accept(this);
    SceneNode* result = m_current;
    m_current = nullptr;
    return result;
}

void InstanceBuilder::Attach(SceneNode* copy, SceneNode* source)
{
    for (StateAnimController* controller : source->GetControllers())
        copy->AddController(controller);
    if (m_current == nullptr)
        m_current = copy;
    else
        m_current->AddChild(copy);
    SceneNode* remembered = m_current;
    m_current = copy;
    source->VisitChildren(this);
    m_current = remembered;
}

// The kinds below have no node class in this build yet; nothing of theirs
// can be in a tree, so there is nothing to copy.
void InstanceBuilder::VisitLight(Light*) {}
void InstanceBuilder::VisitBillboard(Billboard*) {}
void InstanceBuilder::VisitSpriteEmitter(SpriteEmitter*) {}

// The bone nodes come with the children; the copy's table then points at them.
void InstanceBuilder::VisitAnimatedModelInstance(AnimatedModelInstance* node)
{
    auto* copy = new AnimatedModelInstance(*node);
    Attach(copy, node);
    copy->BindBones();
}

void InstanceBuilder::VisitModelInstance(ModelInstance* node) { Attach(new ModelInstance(*node), node); }

void InstanceBuilder::VisitNode(SceneNode* node) { Attach(new SceneNode(*node), node); }
