#include "scene/AnimatedModel.h"

#include "core/MilkshapeModel.h"
#include "core/PathNames.h"
#include "core/Tokenizer.h"
#include "render/Mesh.h"
#include "scene/AnimatedModelInstance.h"
#include "scene/AnimationSet.h"
#include "scene/BoneRecord.h"
#include "scene/BoneTrack.h"
#include "scene/ModelConverter.h"

#include <algorithm>
#include <cmath>

namespace {

// Never destroyed: a model still held at exit can then leave it safely.
std::map<String, AnimatedModel*>& Models()
{
    static auto* models = new std::map<String, AnimatedModel*>;
    return *models;
}

String Lower(const String& name)
{
    String key = name;
    key.ToLower();
    return key;
}

// START_TIME and END_TIME count frames from 1; beyond the longest track a
// key time can give they name no frame anyway.
int32_t FrameTime(Tokenizer& tokens)
{
    const double t = tokens.NextFloat();
    return int32_t(std::trunc(std::clamp(t, 0.0, double(MilkshapeModel::kMaxKeyTime) + 1.0)));
}

// One STATE_BEGIN block, the keyword just read. False when the text ends
// inside it; a foreign token drops the state (`valid` false) and the block
// is skipped to its STATE_END.
bool ReadState(Tokenizer& tokens, AnimState& state, bool& valid)
{
    valid = true;
    int32_t start = 0, end = 0;
    for (;;) {
        tokens.NextToken();
        if (tokens.Token()[0] == '\0')
            return false;
        if (tokens.TokenIs("STATE_END"))
            break;
        if (!valid)
            continue;
        if (tokens.TokenIs("NAME"))
            state.name = tokens.NextToken();
        else if (tokens.TokenIs("START_TIME"))
            start = FrameTime(tokens);
        else if (tokens.TokenIs("END_TIME"))
            end = FrameTime(tokens);
        else
            valid = false;
    }
    // A state that ends before it starts has no frames.
    state.firstFrame = start - 1;
    state.frameCount = std::max(0, end - start);
    state.loopFrames = state.frameCount;
    state.framesPerSecond = 24.0f;
    return true;
}

// Mean of the points and the largest distance from it.
Sphere SphereOf(const std::vector<Vector3>& points)
{
    if (points.empty())
        return Sphere();
    Vector3 sum;
    for (const Vector3& p : points)
        sum += p;
    const Vector3 centre = sum * (1.0f / float(points.size()));
    float radius = 0.0f;
    for (const Vector3& p : points)
        radius = std::max(radius, (p - centre).Length());
    return Sphere(centre, radius);
}

// The mesh's vertices where the bind pose puts them: each in model space
// through its bone's bind transform.
Sphere BindPoseSphere(const Mesh& mesh, const std::vector<MilkshapeBone>& bones)
{
    std::vector<Vector3> points = mesh.positions;
    for (size_t i = 0; i < points.size() && i < mesh.boneIndices.size(); ++i)
        if (mesh.boneIndices[i] < bones.size())
            points[i].TransformPoint(bones[mesh.boneIndices[i]].global);
    return SphereOf(points);
}

} // namespace

const std::map<String, AnimatedModel*>& AnimatedModel::Registry() { return Models(); }

AnimatedModel* AnimatedModel::Load(const String& fileName)
{
    auto it = Models().find(Lower(fileName));
    if (it != Models().end())
        return it->second;
    // Held here until it loads; then the registry and the counts hold it.
    auto model = std::make_unique<AnimatedModel>(fileName);
    if (model->LoadFile())
        return model.release();
    return nullptr;
}

std::unique_ptr<AnimatedModelInstance> AnimatedModel::CreateInstance(const String& fileName)
{
    AnimatedModel* model = Load(fileName);
    return model != nullptr ? std::make_unique<AnimatedModelInstance>(model) : nullptr;
}

AnimatedModel::AnimatedModel(const String& fileName) : m_fileName(fileName), m_name(fileName)
{
    m_name.ToUpper();
    Models().emplace(Lower(fileName), this);
}

AnimatedModel::~AnimatedModel()
{
    m_roots.clear();
    m_set.Reset();
    m_meshes.clear();
    auto it = Models().find(Lower(m_fileName));
    if (it != Models().end() && it->second == this)
        Models().erase(it);
}

bool AnimatedModel::LoadFile()
{
    AnimationSet* set = nullptr;
    const bool existed = AnimationSet::GetOrCreate(m_name, set);
    m_set.Reset(set);
    if (ReadFile(!existed) && ReadMesh())
        return true;
    // A set made for this load goes with it.
    m_set.Reset();
    return false;
}

bool AnimatedModel::ReadFile(bool fillSet)
{
    // The file is opened by the name it was given: the upper-cased name is
    // only the model's key.
    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(m_fileName.c_str());
    if (!tokens)
        return false;
    tokens->NextToken();
    if (!tokens->TokenIs("ANIMATION_BEGIN"))
        return false;
    for (;;) {
        tokens->NextToken();
        if (tokens->TokenIs("ANIMATION_END"))
            return true;
        if (tokens->TokenIs("MESH")) {
            m_meshFile = tokens->NextToken();
        } else if (tokens->TokenIs("STATE_BEGIN")) {
            AnimState state;
            bool valid = false;
            if (!ReadState(*tokens, state, valid))
                return false;
            if (valid && fillSet)
                m_set->Add(state);
        } else {
            return false; // any other token, and the end of the text
        }
    }
}

bool AnimatedModel::ReadMesh()
{
    if (m_meshFile.empty() || !CheckDataPath(m_meshFile, "AnimatedModel::LoadFile"))
        return false;
    MilkshapeModel& milkshape = MilkshapeModel::Shared();
    if (!milkshape.Load(m_meshFile))
        return false;
    milkshape.BuildSkeleton();
    if (!ModelConverter::ConvertHierarchy(milkshape, m_name, m_meshes, m_roots))
        return false;
    m_sphere = Sphere();
    for (const std::unique_ptr<Mesh>& mesh : m_meshes) {
        mesh->ComputeBoundingSphere();
        m_meshSpheres.push_back(BindPoseSphere(*mesh, milkshape.Bones()));
        m_sphere.Merge(m_meshSpheres.back());
    }
    return true;
}
