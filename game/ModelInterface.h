#pragma once
#include "core/String.h"

class Profile;

// The profile operations of the game model, as the menus and dialogs call
// them. Every operation that takes a Profile* finds it by address in the
// model's list; a pointer that is not one of its profiles changes nothing.
class ModelInterface {
public:
    virtual ~ModelInterface() = default;

    // Makes the profile the current one (the first of the list).
    virtual void SelectProfile(Profile* profile) = 0;
    // A new profile at level 0 in front of the others; it becomes current.
    virtual void AddProfile(const String& name) = 0;
    // Never deletes the last profile.
    virtual void DeleteProfile(Profile* profile) = 0;
    virtual void RenameProfile(Profile* profile, const String& name) = 0;
    // Raises the profile's level to levelIndex; the level never goes down.
    virtual void RaiseProfileLevel(Profile* profile, int levelIndex) = 0;
};
