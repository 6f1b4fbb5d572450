#include "render/CommandRegistry.h"

CommandRegistry& CommandRegistry::Instance()
{
    // Lives until the program ends; the families' descriptors go with it.
    static CommandRegistry* registry = new CommandRegistry;
    return *registry;
}

void CommandRegistry::EnsureFilled()
{
    static bool filling = false;
    CommandRegistry& registry = Instance();
    if (!registry.Empty() || filling)
        return;
    // A family that builds a CommandList while registering must not start
    // the filling again.
    filling = true;
    RegisterFamilies(registry);
    filling = false;
}

CommandDesc* CommandRegistry::Add(const String& name, LoadFunction load, DoFunction run,
                                  const std::vector<ParamDesc>& params)
{
    if (!run)
        return nullptr;
    std::unique_ptr<CommandDesc>& entry = m_entries[name];
    if (!entry) {
        entry = std::make_unique<CommandDesc>();
        entry->load = load;
        entry->run = run;
        entry->params = params;
    }
    return entry.get();
}

bool CommandRegistry::SetUserWord(const String& name, uint32_t user)
{
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return false;
    it->second->user = user;
    return true;
}

const CommandDesc* CommandRegistry::Find(const String& name) const
{
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.get();
}
