#include "render/RenderList.h"

#include "render/Camera.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/Renderable.h"
#include "render/Shader.h"

#include <algorithm>
#include <cmath>

float RenderList::TotalTime = 0.0f;
float RenderList::LastFrameTime = 0.0f;
int32_t RenderList::FrameNumber = 0;

namespace {
int g_executing = 0;
} // namespace

int RenderList::Executing()
{
    return g_executing;
}

void RenderList::AddItem(MeshInstance* item)
{
    if (item)
        m_items.push_back(item);
}

void RenderList::AddLight(LightRecord* light)
{
    if (light)
        m_pendingLights.push_back(light);
}

void RenderList::AddPreRender(Renderable* object)
{
    if (object)
        m_preRenders.push_back(object);
}

void RenderList::AddDebugPointColored(const Sphere& sphere, const ColorRGBA& colour)
{
    if (m_recordPoints)
        m_debugSpheres.push_back({sphere, colour});
}

void RenderList::AddDebugLineColored(const Ray& ray, const ColorRGBA& colour)
{
    if (m_recordLines)
        m_debugLines.push_back({ray, colour});
}

void RenderList::Execute(float frameTime)
{
    // A list that is drawing is not run again from inside itself (a
    // command executing the list that draws it): its arrays are in use.
    if (m_executing)
        return;
    // The clocks: a NaN or infinite frame time would stick in TotalTime for
    // the rest of the run, and the frame number wraps rather than overflows.
    TotalTime += std::isfinite(frameTime) ? frameTime : 0.0f;
    LastFrameTime = std::isfinite(frameTime) ? frameTime : 0.0f;
    FrameNumber = int32_t(uint32_t(FrameNumber) + 1u);

    m_executing = true;
    ++g_executing;

    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if (camera)
        camera->Apply();

    // Objects may append more pre-render objects while they run; those run
    // as well. Index access because the array may grow meanwhile.
    for (std::size_t i = 0; i < m_preRenders.size(); ++i) {
        Renderable* object = m_preRenders[i];
        object->Render(camera, this);
    }
    m_preRenders.clear();

    CopyLights();
    // The records are copied: a light submitted from here on (while the
    // queue draws) waits for the next Execute, as items do.
    m_pendingLights.clear();
    DropUndrawable();
    AssignLights();
    SortItems();

    // The queue draws from its own array: an item submitted while it draws
    // (a command drawing into this list) waits for the next Execute instead
    // of moving the array under the queue.
    m_drawing.swap(m_items);
    m_items.clear();
    m_queue.Execute(m_drawing.data(), m_drawing.size());
    m_drawing.clear();
    m_frameLights.clear();

    for (const DebugSphere& s : m_debugSpheres)
        RenderQueue::DrawDebugSphere(s.sphere, s.colour);
    m_debugSpheres.clear();
    for (const DebugLine& l : m_debugLines)
        RenderQueue::DrawDebugLine(l.ray, l.colour);
    m_debugLines.clear();

    --g_executing;
    m_executing = false;
}

void RenderList::CopyLights()
{
    m_frameLights.clear();
    for (const LightRecord* light : m_pendingLights)
        m_frameLights.push_back(*light);
}

void RenderList::DropUndrawable()
{
    // An item without a shader has no key, pass or command blocks, and one
    // without a mesh nothing to draw: neither reaches the queue.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [](const MeshInstance* item) { return !item->GetShader() || !item->GetMesh(); }),
                  m_items.end());
}

void RenderList::AssignLights()
{
    for (MeshInstance* item : m_items) {
        item->lights.clear();
        Shader* shader = item->GetShader();
        if (!shader || !item->GetMesh())
            continue;
        const int budget = shader->MaxLights();
        Shader* chosen = shader;
        if (budget > 0) {
            CollectLights(item, budget);
            Shader* variant = shader->GetVariant(int(item->lights.size()));
            if (variant)
                chosen = variant;
        }
        item->variant = chosen;
        item->sortKey = ItemKey(chosen->SortKey(), item->GetMesh()->GetId());
    }
}

void RenderList::CollectLights(MeshInstance* item, int budget)
{
    item->lights.clear();
    if (budget <= 0)
        return;
    m_candidates.clear();
    for (LightRecord& light : m_frameLights) {
        if (!light.sphere.Overlaps(item->sphere))
            continue;
        light.distance = (light.sphere.centre - item->sphere.centre).Length();
        m_candidates.push_back(&light);
    }
    if (m_candidates.size() > std::size_t(budget)) {
        std::partial_sort(m_candidates.begin(), m_candidates.begin() + budget, m_candidates.end(),
                          [](const LightRecord* a, const LightRecord* b) { return a->distance < b->distance; });
        m_candidates.resize(std::size_t(budget));
    }
    item->lights.assign(m_candidates.begin(), m_candidates.end());
}

void RenderList::SortItems()
{
    std::sort(m_items.begin(), m_items.end(),
              [](const MeshInstance* a, const MeshInstance* b) { return KeyLess(a->sortKey, b->sortKey); });
}
