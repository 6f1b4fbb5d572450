#pragma once
#include "core/String.h"

class NamedResource;

// The registry of one resource kind: finds an already loaded resource by
// name without holding a reference (registering never changes a count).
// Each kind's registry decides how its names are formed; every operation
// here takes the name exactly as given.
class ResourceManager {
public:
    virtual ~ResourceManager() = default;

    // Takes the entry of that name out of the registry and returns the
    // resource that was registered under it, or null when there was none.
    virtual NamedResource* Remove(const String& name) = 0;
    // The resource registered under the name, or null; nothing changes.
    virtual NamedResource* Lookup(const String& name) const = 0;

    // Names the resource after this manager and inserts it under the name.
    void Register(NamedResource* resource, const String& name);
    // Removes whatever is registered under the name and clears that
    // resource's link to this manager; returns it, or null.
    NamedResource* Unregister(const String& name);
    // Removes the entry only when it is `resource`: a resource leaving never
    // takes out a newer one registered under the same name. `resource`'s own
    // link is cleared either way; returns it when its entry was removed.
    NamedResource* Unregister(const String& name, NamedResource* resource);
    // True with the resource when the name is registered; no count changes.
    bool Find(const String& name, NamedResource*& resource) const;

protected:
    // Puts the resource into the registry under the name.
    virtual void Insert(const String& name, NamedResource* resource) = 0;
    // For a registry that goes away before its resources: they forget it.
    static void Forget(NamedResource* resource);
};
