/*
 * Passes both the table's keywords and each looked-up token through the same upper-casing; the
 * pointer Find returns leads into the map, so it must not outlive the table.
 */
#include "render/ShaderStatements.h"

namespace {

String UpperCased(const char* text)
{
    String upper = text;
    upper.ToUpper();
    return upper;
}

} // namespace

ShaderStatements::ShaderStatements(const std::vector<ShaderStatement>& statements)
{
    for (const ShaderStatement& statement : statements)
        m_byKeyword.emplace(UpperCased(statement.keyword), statement);
}

const ShaderStatement* ShaderStatements::Find(const char* token) const
{
    const auto it = m_byKeyword.find(UpperCased(token));
    return it == m_byKeyword.end() ? nullptr : &it->second;
}
