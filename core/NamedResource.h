#pragma once
#include "core/RefCounted.h"
#include "core/String.h"

class ResourceManager;

// A counted resource registered under a name with its kind's manager. It
// leaves the manager by itself when it is destroyed.
class NamedResource : public RefCounted {
public:
    NamedResource() = default;
    // Takes this resource's entry out of its manager, if the entry is still
    // this resource.
    ~NamedResource() override;

    // Leaves the current manager (when set), then keeps the new name and
    // manager. The manager does not insert anything here; Register does.
    void SetName(const String& name, ResourceManager* manager);

    const String& GetName() const { return m_name; }
    ResourceManager* GetManager() const { return m_manager; }

private:
    friend class ResourceManager;

    String m_name;
    ResourceManager* m_manager = nullptr;
};
