#include "scene/RestartVisitor.h"

#include "scene/AnimatedModelInstance.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"

// Every kind is a SceneNode; the kinds not built here yet cannot occur in
// a tree, so only the plain node's children are walked.
void RestartVisitor::VisitLight(Light*) {}
void RestartVisitor::VisitBillboard(Billboard*) {}
void RestartVisitor::VisitModelInstance(ModelInstance* node) { node->VisitChildren(this); }
void RestartVisitor::VisitSpriteEmitter(SpriteEmitter*) {}
// An animated model starts its first state again.
void RestartVisitor::VisitAnimatedModelInstance(AnimatedModelInstance* node)
{
    node->ResetAnimationState();
    node->VisitChildren(this);
}
void RestartVisitor::VisitNode(SceneNode* node) { node->VisitChildren(this); }
