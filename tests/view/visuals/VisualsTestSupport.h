#pragma once
#include "core/XMLNode.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>

namespace visuals_test {

// Parses XML text through a real file, as the loaders read it.
inline std::unique_ptr<XMLNode> Parse(const std::string& text)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "doc.xml";
    testing_support::WriteWholeFile(path, text);
    return std::unique_ptr<XMLNode>(XMLNode::ParseFile(path.c_str()));
}

} // namespace visuals_test
