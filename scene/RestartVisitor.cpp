#include "scene/RestartVisitor.h"

#include "scene/SceneNode.h"

// Every kind is a SceneNode; the kinds not built here yet cannot occur in
// a tree, so only the plain node's children are walked.
void RestartVisitor::VisitLight(Light*) {}
void RestartVisitor::VisitBillboard(Billboard*) {}
void RestartVisitor::VisitModelInstance(ModelInstance*) {}
void RestartVisitor::VisitSpriteEmitter(SpriteEmitter*) {}
void RestartVisitor::VisitAnimatedModelInstance(AnimatedModelInstance*) {}
void RestartVisitor::VisitNode(SceneNode* node) { node->VisitChildren(this); }
