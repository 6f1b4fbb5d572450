#pragma once
#include <cstddef>
#include <list>
#include <memory>

class EffectInstance;
class RenderList;

// The one list of running effects: owns them, updates them every frame in
// the order they were added and deletes each as it finishes.
class EffectInstances {
public:
    // The list, made on first use.
    static EffectInstances& Get();
    ~EffectInstances();
    EffectInstances(const EffectInstances&) = delete;
    EffectInstances& operator=(const EffectInstances&) = delete;

    // Null is ignored.
    void Add(std::unique_ptr<EffectInstance> instance);
    // An instance that reports it has finished is unlinked and deleted at
    // once, after its own update has returned; the walk goes on with the
    // next.
    void Update(float frameTime, RenderList& renderList);
    void Clear();
    std::size_t Count() const { return m_instances.size(); }
    const std::list<std::unique_ptr<EffectInstance>>& Instances() const { return m_instances; }

private:
    EffectInstances() = default;
    std::list<std::unique_ptr<EffectInstance>> m_instances;
};
