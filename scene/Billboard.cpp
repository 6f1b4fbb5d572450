/*
 * Places one quad of a shared template in the scene. The node holds only its colour and a counted
 * reference; Draw passes these with its world position and scale to the template, which batches
 * the quads.
 */
#include "scene/Billboard.h"

#include "scene/BillboardTemplate.h"
#include "scene/NodeVisitor.h"
#include "scene/StateAnimController.h"

#include <cmath>

namespace {
// Width and height are half sizes, so the radius reaches the corners: 3 and 4 give 5.
Sphere TemplateSphere(const BillboardTemplate* t)
{
    return Sphere(Vector3(), std::sqrt(t->Width() * t->Width() + t->Height() * t->Height()));
}
} // namespace

std::unique_ptr<Billboard> Billboard::Create(const String& fileName)
{
    BillboardTemplate* found = BillboardTemplate::Load(fileName);
    if (found == nullptr)
        return nullptr;
    return std::make_unique<Billboard>(found);
}

Billboard::Billboard(BillboardTemplate* billboardTemplate) : m_template(billboardTemplate)
{
    m_localSphere = TemplateSphere(m_template.Get());
}

Billboard::Billboard(const Billboard& other) : SceneNode(other), m_template(other.m_template), m_colour(other.m_colour)
{
    m_localSphere = TemplateSphere(m_template.Get());
}

Billboard::~Billboard() = default;

void Billboard::AddController(StateAnimController* controller)
{
    if (controller == nullptr)
        return;
    // A controller that can make a copy for this billboard is kept as that copy; otherwise the
    // base class receives the controller itself.
    if (std::unique_ptr<StateAnimController> copy = controller->CloneForBillboard(this))
        m_controllers.push_back(std::move(copy));
    else
        SceneNode::AddController(controller);
}

void Billboard::Accept(NodeVisitor* visitor) { visitor->VisitBillboard(this); }

void Billboard::Draw(Camera* camera, RenderList* list)
{
    // Elements 12 to 14 are the matrix's translation.
    const Vector3 position(m_world.m[12], m_world.m[13], m_world.m[14]);
    m_template->AddQuad(camera, list, position, m_colour, m_effectiveScale);
}
