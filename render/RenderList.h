#pragma once
#include "core/Ray.h"
#include "core/Sphere.h"
#include "render/ColorRGBA.h"
#include "render/LightRecord.h"
#include "render/RenderQueue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MeshInstance;
class Renderable;

// Everything one view draws in a frame, executed once: pre-render objects
// (scene roots) that submit when the list runs, render items, lights and
// debug primitives. Execute advances the render clocks, applies the camera,
// lets the pre-render objects submit, gives each item its nearest lights and
// the matching light variant of its shader, sorts the items by key, draws
// them through the queue, draws the debug primitives and empties the list.
// Submitted pointers must stay valid until that Execute has run; nothing a
// list holds may be deleted while it executes (IsExecuting tells).
class RenderList {
public:
    // Process-wide render clocks, advanced by every executing list (three
    // executing lists advance TotalTime by three frame times).
    static float TotalTime;
    static float LastFrameTime;
    static int32_t FrameNumber;

    static constexpr ColorRGBA kDebugPointColor{20, 20, 20, 255};
    static constexpr ColorRGBA kDebugLineColor{100, 100, 100, 255};

    struct DebugSphere {
        Sphere sphere;
        ColorRGBA colour;
    };
    struct DebugLine {
        Ray ray;
        ColorRGBA colour;
    };

    // The sort key of an item drawn with a variant whose key is
    // `variantKey`: its pass (bits 25 to 31) and shader id (16 to 24) with
    // the mesh id in bits 0 to 15.
    static uint32_t ItemKey(uint32_t variantKey, uint16_t meshId)
    {
        return (variantKey & 0xFFFF0000u) | meshId;
    }
    static uint32_t PassOf(uint32_t key) { return key >> 25; }
    // Keys order as signed 32-bit integers: pass 64 and above sort first.
    static bool KeyLess(uint32_t a, uint32_t b) { return int32_t(a) < int32_t(b); }

    RenderList() = default;
    // Frees its arrays; releases nothing it points to.
    ~RenderList() = default;
    RenderList(const RenderList&) = delete;
    RenderList& operator=(const RenderList&) = delete;

    // Items without a shader or a mesh are kept here but not drawn.
    void AddItem(MeshInstance* item);
    // Copied when the list executes; must stay alive until then. A light
    // submitted while the list draws waits for the next Execute, as an item
    // does.
    void AddLight(LightRecord* light);
    // Its Render(camera, list) runs at the start of Execute.
    void AddPreRender(Renderable* object);

    void SetDebugPoints(bool record) { m_recordPoints = record; }
    void SetDebugLines(bool record) { m_recordLines = record; }
    bool DebugPoints() const { return m_recordPoints; }
    bool DebugLines() const { return m_recordLines; }
    // Recorded only while recording is on for this list.
    void AddDebugPoint(const Sphere& sphere) { AddDebugPointColored(sphere, kDebugPointColor); }
    void AddDebugPointColored(const Sphere& sphere, const ColorRGBA& colour);
    void AddDebugLine(const Ray& ray) { AddDebugLineColored(ray, kDebugLineColor); }
    void AddDebugLineColored(const Ray& ray, const ColorRGBA& colour);

    // Draws everything submitted and empties the list. A frame time that is
    // no finite number advances TotalTime by nothing. Called again while the
    // list executes (from a command it runs), it does nothing.
    void Execute(float frameTime);

    // The light steps of Execute, over the frame lights: each item gets up
    // to its shader's MaxLights nearest touching lights and the variant for
    // that many; items without light variants (or with one) keep their
    // shader and get none. Sets every item's variant and key.
    void AssignLights();
    // Puts the lights whose sphere overlaps the item's into its light array
    // (cleared first): all of them in frame order when at most `budget`
    // touch it, otherwise the `budget` nearest, nearest first.
    void CollectLights(MeshInstance* item, int budget);
    // Copies the pending lights into the frame lights (Execute's step 4).
    void CopyLights();
    // Ascending signed order of the items' keys (not stable).
    void SortItems();

    const std::vector<MeshInstance*>& Items() const { return m_items; }
    const std::vector<LightRecord*>& PendingLights() const { return m_pendingLights; }
    const std::vector<LightRecord>& FrameLights() const { return m_frameLights; }
    const std::vector<Renderable*>& PreRenders() const { return m_preRenders; }
    const std::vector<DebugSphere>& DebugSpheres() const { return m_debugSpheres; }
    const std::vector<DebugLine>& DebugLinesRecorded() const { return m_debugLines; }
    RenderQueue& Queue() { return m_queue; }
    // Frees what the list keeps from frame to frame for drawing (the queue's
    // joined meshes and their vertex buffers): called before the renderer
    // ends while the list lives on.
    void ReleaseKept() { m_queue.ReleaseKept(); }

    // True while this list's Execute runs; Executing() counts the lists
    // executing at the moment (nested Executes of other lists included).
    bool IsExecuting() const { return m_executing; }
    static int Executing();

private:
    // Drops the submitted items that cannot be drawn (no shader or mesh).
    void DropUndrawable();

    std::vector<LightRecord*> m_pendingLights;
    std::vector<LightRecord> m_frameLights;
    std::vector<MeshInstance*> m_items;
    std::vector<Renderable*> m_preRenders;
    std::vector<DebugSphere> m_debugSpheres;
    std::vector<DebugLine> m_debugLines;
    bool m_recordPoints = false;
    bool m_recordLines = false;
    RenderQueue m_queue;

    // Reused from frame to frame so that nothing is allocated per item.
    std::vector<LightRecord*> m_candidates;
    // The items the queue draws; items submitted while it draws wait in
    // m_items for the next Execute.
    std::vector<MeshInstance*> m_drawing;
    bool m_executing = false;
};
