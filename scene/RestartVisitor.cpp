/*
 * Walks a subtree by double dispatch, restarting emitters and animated models and merely passing
 * through the other kinds. Each visit has to call VisitChildren itself, or the walk would end at
 * that node and leave everything below it running on.
 */
#include "scene/RestartVisitor.h"

#include "scene/AnimatedModelInstance.h"
#include "scene/Billboard.h"
#include "scene/Light.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"
#include "scene/SpriteEmitter.h"

void RestartVisitor::VisitLight(Light* node) { node->VisitChildren(this); }
void RestartVisitor::VisitBillboard(Billboard* node) { node->VisitChildren(this); }
void RestartVisitor::VisitModelInstance(ModelInstance* node) { node->VisitChildren(this); }
void RestartVisitor::VisitSpriteEmitter(SpriteEmitter* node)
{
    node->Reset();
    node->VisitChildren(this);
}
// An animated model starts its first state again.
void RestartVisitor::VisitAnimatedModelInstance(AnimatedModelInstance* node)
{
    node->ResetAnimationState();
    node->VisitChildren(this);
}
void RestartVisitor::VisitNode(SceneNode* node) { node->VisitChildren(this); }
