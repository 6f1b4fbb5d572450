#pragma once
#include <string>

// The names in folders, for lookups that ignore letter case. Outside a
// Scope every lookup reads its folder afresh. While a Scope is open (one
// load, such as a level start, which looks up hundreds of data names) each
// folder is read once and its names kept, until the last Scope closes or
// the program itself changes a folder (Forget): what is saved, renamed or
// removed is then seen by the next lookup, and what appears between two
// loads by the next load.
class FolderListings {
public:
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The entry of `folder` ("" for the working folder, else ending in "/")
    // whose name matches `name` without regard to ASCII letter case; false
    // when the folder cannot be read or holds none.
    static bool FindEntry(const std::string& folder, const std::string& name, std::string& entry);
    // Drops every kept listing. Called wherever the program makes, renames
    // or removes a file or folder.
    static void Forget();
    // How many times a folder was read, from the start of the process.
    static long Reads();
};
