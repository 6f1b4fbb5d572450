/*
 * Draws an array of render items by cutting it into runs of neighbours with the same shader
 * variant, each run going to one of three drawers by shader type. The drawers share one skeleton:
 * for every command block of the variant, setup on the run's first item, per-mesh and per-item
 * commands over the run, then cleanup. Between runs, pass changes set depth, culling and matrix
 * state, tracked on a stack so that a nested queue can return to the outer pass.
 */
#include "render/RenderQueue.h"

#include "render/ArrayCommands.h"
#include "render/Blending.h"
#include "render/Camera.h"
#include "render/CommandBlock.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/Shader.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>

namespace {

// Shared by every queue, so that a queue running inside another one starts
// from the outer pass and hands it back.
std::vector<int32_t>& Stack()
{
    static std::vector<int32_t> stack;
    return stack;
}

bool Is2D(uint32_t pass)
{
    return pass == RenderQueue::Background2D || pass == RenderQueue::Overlay2D;
}

void LoadViewMatrix()
{
    rnd::OGL::GetInstance().LoadViewMatrix();
}

// Undoes the depth, culling and matrix-stack changes EnterPass made for the same pass; a change in
// one needs its counterpart in the other.
void LeavePass(uint32_t pass)
{
    switch (pass) {
    case RenderQueue::Sky:
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        break;
    case RenderQueue::Background2D:
    case RenderQueue::Overlay2D:
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        LoadViewMatrix();
        break;
    case RenderQueue::TransparentMesh:
    case RenderQueue::Particle:
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        break;
    default:
        break;
    }
}

void EnterPass(uint32_t pass)
{
    switch (pass) {
    case RenderQueue::Sky:
        LoadViewMatrix();
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        break;
    case RenderQueue::Background2D:
    case RenderQueue::Overlay2D: {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        int width = rnd::OGL::GetInstance().Width();
        int height = rnd::OGL::GetInstance().Height();
        if (const Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
            width = camera->GetViewport()[2];
            height = camera->GetViewport()[3];
        }
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // One unit becomes one pixel with the origin at the lower left: for an 800 by 600
        // viewport, (400, 300) lands in the centre.
        glOrtho(0.0, double(width), 0.0, double(height), -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        break;
    }
    case RenderQueue::Default:
        LoadViewMatrix();
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        break;
    case RenderQueue::TransparentMesh:
    case RenderQueue::Particle:
        LoadViewMatrix();
        glDisable(GL_CULL_FACE);
        // Only depth writes go off, not the depth test, so these surfaces do not hide one another
        // but can still be hidden by earlier ones.
        glDepthMask(GL_FALSE);
        break;
    default:
        LoadViewMatrix();
        break;
    }
}

// The variant an item is drawn with; its own shader when the render list
// has chosen none.
Shader* VariantOf(const MeshInstance* item)
{
    return item->variant ? item->variant : item->GetShader();
}

enum class Drawer { Plain, Entity, Skin };

Vector3 CameraPosition()
{
    const Camera* camera = rnd::OGL::GetInstance().GetCamera();
    return camera ? camera->GetPosition() : Vector3();
}

void BindVariantLists(ShaderVariables& v, const MeshInstance* item, const Shader* variant)
{
    v.BindLights(&item->lights);
    v.SetTextures(&variant->Textures());
}

// The batch skeleton shared by the three drawers. With `merged`, the entity
// drawer draws a merging shader's run from its joined meshes.
std::size_t DrawRun(MeshInstance* const* items, std::size_t count, std::size_t start, Drawer drawer,
                    MergedRuns* merged = nullptr)
{
    const std::size_t end = RenderQueue::RunEnd(items, count, start);
    MeshInstance* first = items[start];
    const Shader* variant = VariantOf(first);
    if (!variant || !first->GetShader())
        return end;

    GLboolean depthMask = GL_TRUE;
    if (drawer == Drawer::Skin)
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // The skin drawer leaves the vertex and texture-coordinate arrays as
    // they are.
    ArrayCommands::DisableClientArrays(drawer == Drawer::Skin);
    Blending::EnableForBatch();
    glDisable(GL_LIGHTING);
    if (drawer == Drawer::Skin) {
        for (std::size_t i = start; i < end; ++i)
            RenderQueue::SkinVertices(items[i], RenderQueue::BonesOf(items[i]));
        // Skinned items get the view matrix alone; the entity drawer is the one that multiplies in
        // worldMatrix, so the bones must place vertices in the world.
        LoadViewMatrix();
    }
    const Vector3 eye = CameraPosition();
    const Camera* camera = rnd::OGL::GetInstance().GetCamera();
    MeshInstance* const* drawn = items + start;
    std::size_t drawnCount = end - start;
    if (merged && first->GetShader()->MergesItems()) {
        // Only the per-item loop uses the joined items. Setup and cleanup keep the original first
        // item, and the returned end counts the originals, so the queue passes all of them.
        const std::vector<MeshInstance*>& joined = merged->Prepare(variant, drawn, drawnCount);
        drawn = joined.data();
        drawnCount = joined.size();
    }

    for (const std::unique_ptr<CommandBlock>& block : variant->Blocks()) {
        ShaderVariables& fv = first->variables;
        if (drawer == Drawer::Plain) {
            fv.Reset();
            fv.BindMesh(first->GetMesh());
        }
        BindVariantLists(fv, first, variant);
        // The entity drawer binds the programs and symbols as well: model
        // shaders are entity shaders, and their variable, colour and GLSL
        // commands read them.
        fv.SetGLSLPrograms(&variant->Programs());
        fv.symbols = variant->Symbols();
        block->ExecuteSetup(first);

        // Mesh ids run from 0 to 65535, so -1 makes each block run its per-mesh commands for the
        // first item. Ids 7, 7, 9 run them at the first and third items, and the per-item commands
        // three times.
        int32_t lastMesh = -1;
        for (std::size_t i = 0; i < drawnCount; ++i) {
            MeshInstance* item = drawn[i];
            ShaderVariables& v = item->variables;
            BindVariantLists(v, item, variant);
            if (drawer == Drawer::Skin)
                v.BindSkinnedArrays(&item->skinnedPositions, &item->skinnedNormals);
            v.SetGLSLPrograms(&variant->Programs());
            v.objectPosition = item->sphere.centre;
            v.eyePosition = eye;
            v.symbols = variant->Symbols();
            if (drawer == Drawer::Entity) {
                // Rebuilt from the view for each item, or the world matrices of earlier items
                // would pile up.
                glMatrixMode(GL_MODELVIEW);
                if (camera)
                    glLoadMatrixf(camera->GetViewMatrix().m);
                else
                    glLoadIdentity();
                if (item->worldMatrix)
                    glMultMatrixf(item->worldMatrix->m);
            }
            const int32_t mesh = int32_t(item->sortKey & 0xFFFFu);
            if (mesh != lastMesh) {
                block->ExecutePerMesh(item);
                lastMesh = mesh;
            }
            block->ExecutePerItem(item);
        }
        // Later blocks therefore start with depth writes off unless their own commands turn them
        // on; the mask read before the run returns after the last block.
        if (drawer == Drawer::Skin)
            glDepthMask(GL_FALSE);
        block->ExecuteCleanup(first);
    }

    // The modelview matrix still holds the last item's world transform, which a following plain
    // batch, loading no matrix itself, would inherit.
    if (drawer == Drawer::Entity)
        LoadViewMatrix();
    else if (drawer == Drawer::Skin)
        glDepthMask(depthMask);
    return end;
}

} // namespace

const std::vector<int32_t>& RenderQueue::PassStack()
{
    return Stack();
}

void RenderQueue::Execute(MeshInstance* const* items, std::size_t count)
{
    if (!items || count == 0) {
        m_merged.EndFrame();
        return;
    }
    std::vector<int32_t>& stack = Stack();
    uint32_t current = stack.empty() ? 0u : uint32_t(stack.back());
    std::size_t pushed = 0;

    std::size_t i = 0;
    while (i < count) {
        MeshInstance* item = items[i];
        if (!item || !item->GetShader() || !item->GetMesh()) {
            ++i;
            continue;
        }
        // For key 0x02030007 this gives pass 1; the lower bits hold shader id 3 and mesh id 7.
        const uint32_t pass = item->sortKey >> 25;
        if (pass != current) {
            SwitchPass(current, pass);
            stack.push_back(int32_t(pass));
            ++pushed;
            current = pass;
        }
        std::size_t next;
        switch (item->GetShader()->GetType()) {
        case Shader::Entity:
            next = DrawEntityBatch(items, count, i);
            break;
        case Shader::Skin:
            next = DrawSkinBatch(items, count, i);
            break;
        default:
            next = DrawBatch(items, count, i);
            break;
        }
        i = next > i ? next : i + 1;
    }

    m_merged.EndFrame();
    // Removing only this call's entries uncovers the outer queue's pass. If that was 3 and this
    // call ended in 5, the top is 3 again and the state is switched from 5 to 3.
    for (; pushed > 0 && !stack.empty(); --pushed)
        stack.pop_back();
    if (!stack.empty()) {
        if (uint32_t(stack.back()) != current)
            SwitchPass(current, uint32_t(stack.back()));
    } else if (current != 0) {
        // With no outer pass to return to, the last pass is undone and none entered, leaving the
        // view matrix for later drawing.
        LeavePass(current);
        LoadViewMatrix();
    }
}

// Leaving comes first because it turns on what entering may turn off: from sky to particles, the
// reverse order would leave depth writes on for the particles.
void RenderQueue::SwitchPass(uint32_t from, uint32_t to)
{
    // Both 2D passes share one projection and depth state, so the matrices pushed for the first
    // stay until a pass of another kind follows.
    if (Is2D(from) && Is2D(to))
        return;
    LeavePass(from);
    EnterPass(to);
}

// Variants A, A, B from start 0 give 2, where the next run begins. The item at a start below count
// must not be null.
std::size_t RenderQueue::RunEnd(MeshInstance* const* items, std::size_t count, std::size_t start)
{
    if (start >= count)
        return count;
    const Shader* variant = VariantOf(items[start]);
    std::size_t end = start + 1;
    // Items that cannot be drawn end the run (the queue skips them).
    while (end < count && items[end] && items[end]->GetShader() && items[end]->GetMesh() &&
           VariantOf(items[end]) == variant)
        ++end;
    return end;
}

std::size_t RenderQueue::DrawBatch(MeshInstance* const* items, std::size_t count, std::size_t start)
{
    return DrawRun(items, count, start, Drawer::Plain);
}

std::size_t RenderQueue::DrawEntityBatch(MeshInstance* const* items, std::size_t count, std::size_t start)
{
    return DrawRun(items, count, start, Drawer::Entity, &m_merged);
}

std::size_t RenderQueue::DrawSkinBatch(MeshInstance* const* items, std::size_t count, std::size_t start)
{
    return DrawRun(items, count, start, Drawer::Skin);
}

const RenderQueue::BoneTable* RenderQueue::BonesOf(const MeshInstance* item)
{
    return item ? item->bones : nullptr;
}

void RenderQueue::SkinVertices(MeshInstance* item, const BoneTable* bones)
{
    item->skinnedPositions.clear();
    item->skinnedNormals.clear();
    const Mesh* mesh = item->GetMesh();
    if (!mesh)
        return;
    const std::size_t n = mesh->positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 position = mesh->positions[i];
        Vector3 normal = i < mesh->normals.size() ? mesh->normals[i] : Vector3();
        const Matrix4* bone = nullptr;
        // Without a table, an index within it or a matrix at that index, the vertex keeps its mesh
        // position and normal, not even normalised.
        if (bones && i < mesh->boneIndices.size() && mesh->boneIndices[i] < bones->size())
            bone = (*bones)[mesh->boneIndices[i]];
        if (bone) {
            position.TransformPoint(*bone);
            normal.TransformDirection(*bone);
            // A scaling bone changes the normal's length; one of length 2 is multiplied by 0.5 to
            // become a unit vector.
            const float length = normal.Length();
            // A zero normal stays zero rather than turning into NaNs.
            if (length > 0.0f)
                normal *= 1.0f / length;
        }
        item->skinnedPositions.push_back(position);
        item->skinnedNormals.push_back(normal);
    }
}

void RenderQueue::DrawDebugSphere(const Sphere& sphere, const ColorRGBA& colour)
{
    glMatrixMode(GL_MODELVIEW);
    if (const Camera* camera = rnd::OGL::GetInstance().GetCamera())
        glLoadMatrixf(camera->GetViewMatrix().m);
    else
        glLoadIdentity();
    glTranslatef(sphere.centre.x, sphere.centre.y, sphere.centre.z);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Colours add up, so overlaps show brighter: three surfaces of value 20 over black give 60 in
    // that channel.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
    // gluNewQuadric returns null when memory runs out; the sphere is then left out but the depth
    // mask is still set below.
    std::unique_ptr<GLUquadric, void (*)(GLUquadric*)> quadric(gluNewQuadric(), gluDeleteQuadric);
    if (quadric)
        gluSphere(quadric.get(), sphere.radius, 16, 14);
    glDepthMask(GL_TRUE);
}

void RenderQueue::DrawDebugLine(const Ray& ray, const ColorRGBA& colour)
{
    LoadViewMatrix();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
    glBegin(GL_LINES);
    glVertex3f(ray.origin.x, ray.origin.y, ray.origin.z);
    glVertex3f(ray.end.x, ray.end.y, ray.end.z);
    glEnd();
    // Has to follow glEnd, as GL rejects this call between glBegin and glEnd.
    glDepthMask(GL_TRUE);
}
