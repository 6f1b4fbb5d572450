#include "scene/InstanceBuilder.h"

#include "scene/AnimatedModelInstance.h"
#include "scene/Billboard.h"
#include "scene/Light.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"
#include "scene/SpriteEmitter.h"

std::unique_ptr<SceneNode> InstanceBuilder::Build(SceneNode* root)
{
    m_current = nullptr;
    if (root != nullptr)
        root->Accept(this);
    std::unique_ptr<SceneNode> result(m_current);
    m_current = nullptr;
    return result;
}

void InstanceBuilder::Attach(SceneNode* copy, SceneNode* source)
{
    for (const std::unique_ptr<StateAnimController>& controller : source->GetControllers())
        copy->AddController(controller.get());
    if (m_current == nullptr)
        m_current = copy;
    else
        m_current->AddChild(copy);
    SceneNode* remembered = m_current;
    m_current = copy;
    source->VisitChildren(this);
    m_current = remembered;
}

void InstanceBuilder::VisitLight(Light* node) { Attach(new Light(*node), node); }
void InstanceBuilder::VisitBillboard(Billboard* node) { Attach(new Billboard(*node), node); }
void InstanceBuilder::VisitSpriteEmitter(SpriteEmitter* node) { Attach(new SpriteEmitter(*node), node); }

// The bone nodes come with the children; the copy's table then points at them.
void InstanceBuilder::VisitAnimatedModelInstance(AnimatedModelInstance* node)
{
    auto* copy = new AnimatedModelInstance(*node);
    Attach(copy, node);
    copy->BindBones();
}

void InstanceBuilder::VisitModelInstance(ModelInstance* node) { Attach(new ModelInstance(*node), node); }

void InstanceBuilder::VisitNode(SceneNode* node) { Attach(new SceneNode(*node), node); }
