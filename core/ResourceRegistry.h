#pragma once
#include "core/NamedResource.h"
#include "core/ResourceManager.h"
#include "core/String.h"

#include <map>

// The manager of one resource kind T (derived from NamedResource): a map from
// name to resource in byte-wise name order, holding no references. The kind
// chooses how a name is formed from a file name (see Key); lookups take the
// name exactly as given.
template <class T>
class ResourceRegistry : public ResourceManager {
public:
    enum class Names { Exact, UpperCase, LowerCase };

    explicit ResourceRegistry(Names names = Names::Exact) : m_names(names) {}
    ~ResourceRegistry() override
    {
        // Resources that outlive the registry must not call back into it.
        for (auto& entry : m_entries)
            if (entry.second->GetManager() == this)
                Forget(entry.second);
    }
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // The registry name of `name` under this kind's rule.
    String Key(const String& name) const
    {
        String key = name;
        if (m_names == Names::UpperCase)
            key.ToUpper();
        else if (m_names == Names::LowerCase)
            key.ToLower();
        return key;
    }

    NamedResource* Remove(const String& name) override
    {
        auto it = m_entries.find(name);
        if (it == m_entries.end())
            return nullptr;
        T* resource = it->second;
        m_entries.erase(it);
        return resource;
    }
    NamedResource* Lookup(const String& name) const override
    {
        auto it = m_entries.find(name);
        return it == m_entries.end() ? nullptr : it->second;
    }

    // Typed lookup; the count is not changed.
    bool Find(const String& name, T*& resource) const
    {
        auto it = m_entries.find(name);
        if (it == m_entries.end())
            return false;
        resource = it->second;
        return true;
    }
    T* Get(const String& name) const
    {
        auto it = m_entries.find(name);
        return it == m_entries.end() ? nullptr : it->second;
    }
    using ResourceManager::Find;

    void Register(T* resource, const String& name) { ResourceManager::Register(resource, name); }

    std::size_t Size() const { return m_entries.size(); }
    const std::map<String, T*>& Entries() const { return m_entries; }

protected:
    // Only a T enters; another kind registered here through the base is
    // left unregistered.
    void Insert(const String& name, NamedResource* resource) override
    {
        T* typed = dynamic_cast<T*>(resource);
        if (!typed) {
            Forget(resource);
            return;
        }
        T*& entry = m_entries[name];
        // The resource it replaces is no longer reachable here, so it must
        // not call back into this registry (which may go first).
        if (entry && entry != typed && entry->GetManager() == this)
            Forget(entry);
        entry = typed;
    }

private:
    std::map<String, T*> m_entries;
    Names m_names;
};
