#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "game/HighscoreTable.h"
#include "game/LevelList.h"
#include "game/ModelInterface.h"
#include "game/PlayerFolder.h"
#include "game/Profile.h"
#include "game/SaveFailures.h"

#include <list>
#include <memory>

class Game;
class GameListener;

// The game model of one run of the program: the running game (or none), the
// player profiles, the level list and the hall of fame with the saved game.
// The profiles live in "data/model.xml" in the per-user folder (element
// "Model"), read at construction and written at once whenever one is made,
// renamed, deleted, selected or reaches a level, and again at destruction.
class Model : public ModelInterface, public XMLSerializable {
public:
    // The pack the levels made with the editor's "New level" go into.
    static const char* const kOwnLevelsPack;

    // A new model with its profiles and high scores, and the level list
    // "data/Levels.xml" (its per-user copy first, then the content package,
    // then the working folder); the folder's disk work goes to `folder`.
    static std::unique_ptr<Model> Create(std::unique_ptr<PlayerFolder> folder = std::make_unique<PlayerFolder>());

    // Reads the high scores and the profiles; a damaged per-user file is set
    // aside so that the save at the end does not replace it, and a name that
    // is not UTF-8 or is longer than a typed one is repaired, with a log
    // line. Asks `folder` whether the folder they are saved in can be
    // written (logged when not); without one given, the per-user folder on
    // the disk is asked.
    Model();
    explicit Model(std::unique_ptr<PlayerFolder> folder);
    // Deletes the running game (which may enter the hall of fame), then
    // saves the high scores and the profiles (unless KeepFilesOnExit).
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The destructor saves nothing: after a start that failed, the per-user
    // files stay as they were.
    void KeepFilesOnExit() { m_saveOnExit = false; }
    // Saves the high scores and the profiles as the destructor does (unless
    // KeepFilesOnExit), leaving the running game as it is.
    void SaveUserFiles() const;

    // One frame of the running game, if any. Always true.
    bool Update(float frameTime);

    // Deletes the running game and starts that level with the game
    // description in force for it. Null, with a log line, when the game
    // cannot be created; the previous game is gone all the same. The level
    // is read from its file as it stands, whatever check read it before.
    Game* CreateGame(String levelName);
    // Attaches a view to the running game, which at once sends it InitLevel.
    bool AttachToGame(GameListener* listener);
    bool RemoveFromGame(GameListener* listener);
    void ResetGame();
    // Deletes the running game, if any; its listeners must have left it.
    // Never called from within one of the game's own listener calls.
    void EndGame();
    // The running game, owned by the model; null when none runs.
    Game* GetGame() { return m_pGame.get(); }
    const Game* GetGame() const { return m_pGame.get(); }

    // The first profile, or null when there is none.
    Profile* GetCurrentProfile();
    // Raises the current profile to the level's index in the level list;
    // a level of the player's own pack opens no campaign level.
    void SetLevelReached(String levelName);
    // Whether the entry at that index lies in the player's own pack.
    bool IsOwnLevel(int index) const;
    // Appends a level of the player's own to the list: it opens the player's
    // own pack unless the list already ends in it, and plays the standard
    // game description. Its index, or -1 when the list holds the name.
    int AddOwnLevel(const String& name);
    // Open to the current profile: reached, or one of the player's own
    // levels. Nothing is open without a profile.
    bool IsLevelOpen(int index);

    // The level file reads and holds no brick that must be destroyed to
    // finish it (light and indestructible ones need not be) under the game
    // description the list puts in force for it: played, it would end at
    // once. False for a file that does not read or a description without
    // brick types, whose start fails on its own. Nothing of the read is
    // kept: the file may change before a start, which reads it again.
    bool IsLevelWithoutBricks(const String& levelName) const;

    // The saved game is given up (a new game starts over it): a score it
    // holds enters the hall of fame, as a finished game's does, and it can
    // no longer be continued. Nothing without a saved game.
    void DiscardSavedGame();
    // Enters a final score under the current profile's name and saves the
    // hall of fame; scores below 1 enter nothing.
    void EnterHighScore(int score);

    void SelectProfile(Profile* profile) override;
    void AddProfile(const String& name) override;
    void DeleteProfile(Profile* profile) override;
    void RenameProfile(Profile* profile, const String& name) override;
    void RaiseProfileLevel(Profile* profile, int levelIndex) override;

    // The per-user folder, "Kestrine/Vorlix/" and "data/model.xml".
    static String FilePath();
    // Whether this run found the profiles' file damaged and set it aside:
    // the player starts without their profiles and should be told.
    bool ProfilesSetAside() const { return m_profilesSetAside; }
    // The folder the per-user files are saved in, when this run found that
    // it cannot be written: nothing the player does is kept. The first call
    // answers it, every later one an empty String, so that the player is
    // told once a run, however often the menu is built.
    String TakeUnwritableFolderNotice();
    // Saves the high scores and the saved game, logging a failure under the
    // caller's name; whether they were written.
    bool SaveHighscores(const char* caller) const;
    // After a save of one of the player's files or the editor's (a path or
    // a data name) was attempted, for the player to be told of a failure
    // (SaveFailures: its reason is the last error).
    void NoteSave(const String& file, bool saved) const { m_saveFailures.Note(file, saved); }
    // The oldest failed save not yet told, or false when none waits.
    bool TakeSaveFailure(SaveFailures::Failure& failure) { return m_saveFailures.Take(failure); }

    LevelList levelList;
    // The hall of fame and the saved game.
    HighscoreTable highscoreTable;
    // The current profile first; elements keep their addresses.
    std::list<Profile> profiles;

private:
    // Names as the prompt gives them (player_name::Repair), each repair logged.
    void RepairProfileNames();
    // Writes the profiles' file, as a whole or not at all (unless
    // KeepFilesOnExit); a failure is logged under the caller's name.
    void SaveProfiles(const char* caller) const;
    // The element of the list that is that very object, or end().
    std::list<Profile>::iterator Find(const Profile* profile);
    // A saved game whose level is not in the level list keeps it (with a
    // log line); one whose name is refused as a data name continues with the
    // first level of the list.
    void CheckSavedLevel();
    // Level files in the per-user "data/levels/" that the list does not
    // name (those "New level" made, when the player's own list was set
    // aside or is gone) are listed again at its end in the player's own
    // pack, with a log line each.
    void ListOwnLevelFiles();

    // The running game (m_pGame): the model alone makes it and ends it.
    std::unique_ptr<Game> m_pGame;
    std::unique_ptr<PlayerFolder> m_folder;
    bool m_saveOnExit = true;
    bool m_profilesSetAside = false;
    String m_unwritableFolder;
    // Saving is const; what it leaves to tell is not the model's state.
    mutable SaveFailures m_saveFailures;
};
