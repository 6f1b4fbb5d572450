#pragma once
#include "core/FileLoadListener.h"
#include "core/String.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

// Every name MemoryFile is asked to open while it is installed.
class OpenedNames : public FileLoadListener {
public:
    OpenedNames() { FileLoadListener::Set(this); }
    ~OpenedNames() override { FileLoadListener::Set(nullptr); }
    void OnFileLoad(const String& name) override { names.emplace_back(name.c_str()); }
    bool Opened(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    std::vector<std::string> names;
};

} // namespace testing_support
