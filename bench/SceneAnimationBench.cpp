// The per-frame cost of animated models: 256 instances of a 20-bone,
// 2,000-vertex skinned model, each posed by its bone animators (the
// animation update) and skinned on the processor as the skin drawer does.
#include "render/MeshInstance.h"
#include "render/RenderQueue.h"
#include "scene/AnimatedModel.h"
#include "scene/AnimatedModelInstance.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBones = 20;
constexpr int kVertices = 2000;
constexpr int kInstances = 256;

// A chain of 20 bones, each turning back and forth over 61 frames, and a
// ribbon of 2,000 vertices spread over them, written to a temporary folder
// that is the working folder while the benchmark runs.
std::string MilkshapeText()
{
    std::string text = "Meshes: 1\n\"ribbon\" 0 -1\n" + std::to_string(kVertices) + "\n";
    char line[128];
    for (int v = 0; v < kVertices; ++v) {
        // Integer division gives each bone 100 vertices in a row: vertex 99 goes to bone 0, vertex
        // 100 to bone 1 and vertex 1999 to bone 19, so the index stays below kBones.
        const int bone = v * kBones / kVertices;
        std::snprintf(line, sizeof line, "0 %f %f 0 0 0 %d\n", (v % 2) * 0.5, v * 0.01, bone);
        text += line;
    }
    // Triangle t joins vertices t, t + 1 and t + 2, so there are two fewer triangles than
    // vertices: the last one, 1997, ends at vertex 1999.
    const int triangles = kVertices - 2;
    text += std::to_string(triangles) + "\n";
    // One normal for each triangle. The sign alternates because neighbouring triangles of a strip
    // wind in opposite directions; the triangle lines below use normal t for all three corners.
    for (int t = 0; t < triangles; ++t)
        text += "0 0 " + std::string(t % 2 ? "1" : "-1") + "\n";
    text += std::to_string(triangles) + "\n";
    for (int t = 0; t < triangles; ++t) {
        std::snprintf(line, sizeof line, "0 %d %d %d %d %d %d 1\n", t, t + 1, t + 2, t, t, t);
        text += line;
    }
    text += "Materials: 0\nBones: " + std::to_string(kBones) + "\n";
    for (int b = 0; b < kBones; ++b) {
        // The first bone has an empty parent name and each later one names the bone before it,
        // which makes the chain. The temporary string behind c_str() lives until the call ends, so
        // the pointer is good for the whole snprintf.
        std::snprintf(line, sizeof line, "\"b%d\"\n\"%s\"\n8 0 %f 0 0 0 0\n", b,
                      b == 0 ? "" : ("b" + std::to_string(b - 1)).c_str(), b == 0 ? 0.0 : 1.0);
        text += line;
        // Two position keys, then three rotation keys. The turn goes from 0 to 0.3 at frame 31 and
        // back to 0 at frame 61, so the state ends in the pose it began with.
        text += "2\n1 0 0 0\n61 0 0.1 0\n3\n1 0 0 0\n31 0 0 0.3\n61 0 0 0\n";
    }
    return text;
}

// Owns the temporary files and the instances for one benchmark run. It changes the working folder
// of the whole process and names its folder by process id alone, so two of these must not be alive
// at once.
class Models {
public:
    Models() : m_old(std::filesystem::current_path())
    {
        m_folder = std::filesystem::temp_directory_path() / ("vorlix-bench-anim-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "data");
        Write("data/ribbon.txt", MilkshapeText());
        Write("data/ribbon.anim", "ANIMATION_BEGIN MESH data/ribbon.txt "
                                  "STATE_BEGIN NAME sway START_TIME 1 END_TIME 61 STATE_END ANIMATION_END\n");
        // Write uses full paths and works before this switch, but the model names below and inside
        // the .anim file are relative, so the switch must come before the first CreateInstance.
        std::filesystem::current_path(m_folder);
        for (int i = 0; i < kInstances; ++i) {
            std::unique_ptr<AnimatedModelInstance> instance(AnimatedModel::CreateInstance("data/ribbon.anim"));
            // Stopping early leaves the list short, which is what Ready() detects.
            if (!instance)
                break;
            // Rows of 16: instance 37 stands at x 5, y 2.
            instance->SetPosition(Vector3(float(i % 16), float(i / 16), 0));
            // Spread the instances over the state.
            instance->Update(float(i) / 97.0f);
            m_instances.push_back(std::move(instance));
        }
    }
    ~Models()
    {
        // Members are destroyed only after this body, so the instances are released by hand while
        // their folder still exists.
        m_instances.clear();
        std::error_code ignored;
        // The process leaves the folder before it is removed. The error_code overloads report
        // failure without throwing, as a destructor needs.
        std::filesystem::current_path(m_old, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Ready() const { return m_instances.size() == size_t(kInstances); }
    const std::vector<std::unique_ptr<AnimatedModelInstance>>& Instances() const { return m_instances; }

private:
    void Write(const std::string& name, const std::string& text)
    {
        if (std::FILE* file = std::fopen((m_folder / name).c_str(), "wb")) {
            std::fputs(text.c_str(), file);
            std::fclose(file);
        }
    }

    std::filesystem::path m_old;
    std::filesystem::path m_folder;
    std::vector<std::unique_ptr<AnimatedModelInstance>> m_instances;
};

// The step is fixed, so the work doesn't depend on how fast the benchmark runs. The const covers
// the list and its pointers, not the instances, which do change.
void Update(const Models& models)
{
    for (const auto& instance : models.Instances())
        instance->Update(1.0f / 60.0f);
}

// Skins each item with the bones it has now. BM_Skinning256 never calls Update in its loop, so
// there the pose set by the constructor is skinned over and over.
void Skin(const Models& models)
{
    for (const auto& instance : models.Instances())
        for (size_t i = 0; i < instance->ItemCount(); ++i) {
            MeshInstance& item = instance->Item(i);
            RenderQueue::SkinVertices(&item, RenderQueue::BonesOf(&item));
            benchmark::DoNotOptimize(item.skinnedPositions.data());
        }
}

void BM_AnimationUpdate256(benchmark::State& state)
{
    // Built outside the loop, so writing and loading the files is not timed.
    Models models;
    if (!models.Ready()) {
        state.SkipWithError("the model did not load");
        return;
    }
    for (auto _ : state)
        Update(models);
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_AnimationUpdate256)->Unit(benchmark::kMicrosecond);

void BM_Skinning256(benchmark::State& state)
{
    Models models;
    if (!models.Ready()) {
        state.SkipWithError("the model did not load");
        return;
    }
    for (auto _ : state)
        Skin(models);
    // Items here are vertices, 256 * 2,000 = 512,000 an iteration, while the other two benchmarks
    // count instances. The rates are not directly comparable.
    state.SetItemsProcessed(state.iterations() * kInstances * kVertices);
}
BENCHMARK(BM_Skinning256)->Unit(benchmark::kMicrosecond);

// One frame of both, as a scene of 256 animated models costs it.
void BM_AnimatedFrame256(benchmark::State& state)
{
    Models models;
    if (!models.Ready()) {
        state.SkipWithError("the model did not load");
        return;
    }
    for (auto _ : state) {
        Update(models);
        Skin(models);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_AnimatedFrame256)->Unit(benchmark::kMicrosecond);

} // namespace
