#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One parser fed with arbitrary bytes. The same bodies run under libFuzzer
// (one program per target) and in the replay test of the normal build, so an
// input that once crashed a parser is tried by every later build.
struct FuzzTarget {
    // Where seed files are taken from: below the source tree, below the
    // folder of assets the build generates, or the build folder itself.
    enum class Root { SOURCE, GENERATED, BUILD };
    struct SeedSource {
        Root root;
        const char* folder;    // searched recursively; may name one file
        const char* extension; // with its dot; compared without regard to case
    };

    const char* name;
    // Feeds the bytes to the parser; true when it accepted them as a file of
    // its kind.
    bool (*run)(const uint8_t* data, size_t size);
    // Shipped files of this kind: each must be accepted.
    std::vector<SeedSource> shipped;
};

// Every target, in a fixed order.
const std::vector<FuzzTarget>& FuzzTargets();
// The target of that name; null when there is none.
const FuzzTarget* FindFuzzTarget(const std::string& name);
// The shipped seed files of a target that exist in this build.
std::vector<std::string> ShippedSeeds(const FuzzTarget& target);
// Files below a folder of the source tree ("fuzz/seeds/<name>", ...); none
// when the folder is missing.
std::vector<std::string> FilesBelow(const std::string& folder);
