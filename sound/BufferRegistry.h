#pragma once
#include "core/ResourceRegistry.h"
#include "sound/Buffer.h"

namespace sound {

// The loaded sound buffers by file path, holding no references. Each load
// makes its own buffer, so a name finds the newest buffer of that file;
// older ones leave the registry when a newer one takes their name.
class BufferRegistry : public ResourceRegistry<Buffer> {
public:
    // The process-wide registry; the first call builds it.
    static BufferRegistry& Get();
    // The newest buffer loaded from the file, or null.
    using ResourceRegistry<Buffer>::Get;

    // Enters the buffer under its file path in place of an older one.
    void Add(Buffer* buffer, const String& file);

private:
    BufferRegistry() = default;
};

} // namespace sound
