// The libFuzzer entry of one target, chosen when the program is built.
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const FuzzTarget& Target()
{
    static const FuzzTarget* target = FindFuzzTarget(VORLIX_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", VORLIX_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

} // namespace

// With VORLIX_FUZZ_SHIPPED_SEEDS naming a folder, the program copies the
// shipped files of its kind there and ends (scripts/fuzz seeds its corpus so).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("VORLIX_FUZZ_SHIPPED_SEEDS");
    if (!folder || !*folder)
        return 0;
    std::error_code error;
    for (const std::string& seed : ShippedSeeds(Target())) {
        // Files of one name in several folders stay apart.
        std::string name = seed;
        for (char& c : name)
            if (c == '/')
                c = '_';
        std::filesystem::copy_file(seed, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Target().run(data, size);
    return 0;
}
