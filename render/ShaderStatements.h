#pragma once
#include "core/String.h"
#include "render/ShaderStatement.h"

#include <map>
#include <vector>

// The statements of a shader body by keyword. Unlike command names,
// keywords are found without regard to (ASCII) letter case.
class ShaderStatements {
public:
    // A keyword given twice keeps its first statement.
    explicit ShaderStatements(const std::vector<ShaderStatement>& statements);

    // The statement the token names; null when it names none.
    const ShaderStatement* Find(const char* token) const;

private:
    // By upper-cased keyword.
    std::map<String, ShaderStatement> m_byKeyword;
};
