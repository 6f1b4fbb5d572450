#include "core/PlayerFileNames.h"

#include <cctype>
#include <string>

namespace {

// Below the per-user folder, in lower case. They must match the names the
// owners of these files use (the model, the high-score table, the view's
// settings, the log and the application's start lock).
const char* const kPlayerFiles[] = {
    "data/model.xml", "data/highscore.score", "data/viewsettings.xml", "vorlix.log", "vorlix.lock",
};

// Lower case, "/" as the only separator, no empty or "." component; a NUL
// ends the name, as it does for the system calls that open it.
std::string Canonical(const String& name)
{
    std::string result;
    std::string component;
    const std::string text(name.c_str());
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '/';
        if (c != '/' && c != '\\') {
            component += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!component.empty() && component != ".") {
            if (!result.empty())
                result += '/';
            result += component;
        }
        component.clear();
    }
    return result;
}

} // namespace

bool IsPlayerFileName(const String& name)
{
    const std::string path = Canonical(name);
    for (const char* file : kPlayerFiles) {
        const std::string own(file);
        if (path.compare(0, own.size(), own) != 0)
            continue;
        // The file itself, or one named after it: "<file>.bad", "<file>.bad.2"
        // and a save's "<file>.XXXXXX" temporary.
        if (path.size() == own.size() || path[own.size()] == '.')
            return true;
    }
    return false;
}
