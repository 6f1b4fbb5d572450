#include "sound/BufferRegistry.h"

namespace sound {

BufferRegistry& BufferRegistry::Get()
{
    static BufferRegistry registry;
    return registry;
}

void BufferRegistry::Add(Buffer* buffer, const String& file)
{
    // The older buffer is unlinked as well as removed, so it never calls
    // back into a registry that may be gone before it.
    Unregister(file);
    Register(buffer, file);
}

} // namespace sound
