// tls_block_program <library>: loads the library with dlopen and makes its
// thread-local block for the main thread land 16 bytes into a page, where
// the sanitizer runtime's record of dynamic TLS once guessed the block's
// bounds from the bytes before it; the leak check at exit then walked a
// garbage range and crashed. The block is placed by handing the allocator
// back a chunk of the block's size that starts there, so the block's
// allocation takes it.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A freed chunk goes back to the allocator at once instead of waiting in
// quarantine, so the next allocation of its size takes it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

// The size glibc asks for the library's block: its thread-local bytes.
constexpr std::size_t kBlockBytes = 4 * sizeof(long);
constexpr int kTries = 1 << 16;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tls_block_program <library>\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    using BlockOf = long* (*)();
    auto blockOf = reinterpret_cast<BlockOf>(dlsym(library, "TlsBlockOfThisThread"));
    if (!blockOf) {
        std::fprintf(stderr, "no TlsBlockOfThisThread in %s\n", argv[1]);
        return 2;
    }
    // Chunks of the block's size until one starts 16 bytes into a page; it
    // is freed, the others are kept until the block is made.
    std::vector<void*> kept;
    kept.reserve(kTries);
    void* placed = nullptr;
    for (int i = 0; i < kTries && !placed; ++i) {
        void* chunk = std::malloc(kBlockBytes);
        if (reinterpret_cast<std::uintptr_t>(chunk) % 4096 == 16)
            placed = chunk;
        else
            kept.push_back(chunk);
    }
    if (!placed) {
        std::fprintf(stderr, "no chunk 16 bytes into a page\n");
        return 2;
    }
    std::free(placed);
    long* block = blockOf();
    block[0] = 1;
    for (void* chunk : kept)
        std::free(chunk);
    const bool there = reinterpret_cast<void*>(block) == placed;
    std::printf("block %s 16 bytes into a page\n", there ? "made" : "not made");
    return there ? 0 : 3;
}
