#include "scene/RestartVisitor.h"

#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"

// Every kind is a SceneNode; the kinds not built here yet cannot occur in
// a tree, so only the plain node's children are walked.
void RestartVisitor::VisitLight(Light*) {}
void RestartVisitor::VisitBillboard(Billboard*) {}
void RestartVisitor::VisitModelInstance(ModelInstance* node) { node->VisitChildren(this); }
void RestartVisitor::VisitSpriteEmitter(SpriteEmitter*) {}
void RestartVisitor::VisitAnimatedModelInstance(AnimatedModelInstance*) {}
void RestartVisitor::VisitNode(SceneNode* node) { node->VisitChildren(this); }
