#include "game/Model.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/PathNames.h"
#include "core/XMLObjectList.h"
#include "game/BrickRecord.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/GameDescription.h"
#include "game/Level.h"
#include "game/PlayerName.h"

#include <string>
#include <vector>

const char* const Model::kOwnLevelsPack = "Your levels";

namespace {

// The name entered into the hall of fame when no profile exists.
const char* const kNoProfileName = "Player X";
// The game description "New level" gives the player's own levels.
const char* const kOwnLevelsGame = "data/gamedescription.game";

} // namespace

std::unique_ptr<Model> Model::Create(std::unique_ptr<PlayerFolder> folder)
{
    auto model = std::make_unique<Model>(std::move(folder));
    const char* const listFile = "data/Levels.xml";
    if (!model->levelList.Load(listFile))
        Log::Printf("Model::Create : No level list could be read from '%s'; there are no levels to play", listFile);
    if (!model->levelList.IsFromUserCopy())
        model->ListOwnLevelFiles();
    model->CheckSavedLevel();
    return model;
}

Model::Model() : Model(std::make_unique<PlayerFolder>()) {}

Model::Model(std::unique_ptr<PlayerFolder> folder) : XMLSerializable("Model"), m_folder(std::move(folder))
{
    highscoreTable.Load();
    AddProperty("profiles", std::make_unique<XMLObjectList<Profile, std::list<Profile>>>(&profiles, "profile"));
    // A missing file is a first start; a damaged one is kept aside as ".bad".
    m_profilesSetAside = LoadUserFile(FilePath()) == LoadResult::UNPARSABLE;
    RepairProfileNames();
    // Saves that cannot succeed fail only at the end, in the log: the
    // player is told at the start instead.
    if (!m_folder->CanWrite()) {
        const String saveFolder = PlayerFolder::SaveFolder();
        Log::WriteLastError(("Model::Model : The per-user folder '" + saveFolder +
                             "' cannot be written; nothing of this run can be saved")
                                .c_str());
        m_unwritableFolder = saveFolder;
        // The player is told of the folder: not again of each save.
        m_saveFailures.Mute();
    }
}

void Model::RepairProfileNames()
{
    for (Profile& profile : profiles) {
        const String read = profile.name;
        if (player_name::Repair(profile.name))
            Log::Printf("Model::Model : The profile name '%s' in '%s' is no name the prompt gives; it is read as '%s'",
                        read.c_str(), FilePath().c_str(), profile.name.c_str());
    }
}

String Model::TakeUnwritableFolderNotice()
{
    const String folder = m_unwritableFolder;
    m_unwritableFolder.clear();
    return folder;
}

Model::~Model()
{
    // The game may enter the hall of fame as it goes: before the save.
    EndGame();
    SaveUserFiles();
}

void Model::SaveUserFiles() const
{
    if (!m_saveOnExit)
        return;
    SaveHighscores("Model::~Model");
    SaveProfiles("Model::~Model");
}

void Model::SaveProfiles(const char* caller) const
{
    if (!m_saveOnExit)
        return;
    const String path = FilePath();
    const bool saved = SaveToFile(path);
    if (!saved)
        Log::Printf("%s : Unable to save %s", caller, path.c_str());
    NoteSave(path, saved);
}

bool Model::SaveHighscores(const char* caller) const
{
    const String path = HighscoreTable::FilePath();
    const bool saved = highscoreTable.Save();
    if (!saved)
        Log::Printf("%s : Unable to save %s", caller, path.c_str());
    NoteSave(path, saved);
    return saved;
}

String Model::FilePath()
{
    return GetUserFilesFolder() + "data/model.xml";
}

void Model::CheckSavedLevel()
{
    String& saved = highscoreTable.lastLevel;
    if (saved.empty() || levelList.IndexOf(saved) >= 0)
        return;
    // A level missing from the list (a list that did not load, or one made
    // elsewhere) stays the player's saved game: continuing it plays it when
    // it loads and leaves the menu as it is when it does not.
    if (IsSafeDataPath(saved) || levelList.levels.empty()) {
        Log::Printf("Model::Create : Saved level '%s' is not in the level list, the saved game keeps it", saved.c_str());
        return;
    }
    const String first = levelList.levels.front().name;
    Log::Printf("Model::Create : Saved level '%s' is refused, the saved game continues with '%s'", saved.c_str(),
                first.c_str());
    saved = first;
}

void Model::ListOwnLevelFiles()
{
    std::vector<String> listed;
    listed.reserve(levelList.levels.size());
    for (const LevelEntry& entry : levelList.levels)
        listed.push_back(entry.name);
    std::vector<String> found;
    for (const String& name : m_folder->UnlistedLevelFiles(listed))
        if (levelList.IndexOf(name) < 0)
            found.push_back(name);
    for (const String& name : found) {
        AddOwnLevel(name);
        Log::Printf("Model::Create : The level '%s' in the per-user folder is in no level list; it is listed in '%s'",
                    name.c_str(), kOwnLevelsPack);
    }
}

bool Model::Update(float frameTime)
{
    if (m_pGame)
        m_pGame->Update(frameTime);
    return true;
}

Game* Model::CreateGame(String levelName)
{
    // The old game ends (and may enter its score) before the next loads.
    EndGame();
    m_pGame = Game::Create(levelList.GetGameOf(levelName), levelName, this);
    if (!m_pGame) {
        Log::Printf("Model::CreateGame : Unable to create level: %s", levelName.c_str());
        return nullptr;
    }
    return m_pGame.get();
}

bool Model::AttachToGame(GameListener* listener)
{
    if (!m_pGame) {
        Log::Write("Model::AttachToGame : m_pGame == NULL");
        return false;
    }
    const uint8_t id = m_pGame->AttachListener(listener);
    if (id >= GAME_MAX_PLAYERS) {
        Log::Write("Model::AttachToGame : id >= GAME_MAX_PLAYERS");
        return false;
    }
    return true;
}

bool Model::RemoveFromGame(GameListener* listener)
{
    if (!m_pGame) {
        Log::Write("Model::RemoveFromGame : m_pGame == NULL");
        return false;
    }
    m_pGame->DetachListener(listener);
    return true;
}

void Model::ResetGame()
{
    if (m_pGame)
        m_pGame->Reset();
}

void Model::EndGame()
{
    m_pGame.reset();
}

Profile* Model::GetCurrentProfile()
{
    return profiles.empty() ? nullptr : &profiles.front();
}

void Model::SetLevelReached(String levelName)
{
    const int index = levelList.IndexOf(levelName);
    // Own levels come after the campaign: reaching one would open all of it.
    if (IsOwnLevel(index))
        return;
    RaiseProfileLevel(GetCurrentProfile(), index);
}

bool Model::IsOwnLevel(int index) const
{
    if (index < 0 || size_t(index) >= levelList.levels.size())
        return false;
    return levelList.GetPackOf(levelList.levels[size_t(index)].name) == kOwnLevelsPack;
}

int Model::AddOwnLevel(const String& name)
{
    const int n = int(levelList.levels.size());
    const bool ownPackInForce = n > 0 && IsOwnLevel(n - 1);
    if (levelList.IndexOf(name) >= 0)
        return -1;
    levelList.AddLevel(name);
    LevelEntry& entry = levelList.levels.back();
    if (!ownPackInForce)
        entry.pack = kOwnLevelsPack;
    entry.game = kOwnLevelsGame;
    return n;
}

bool Model::IsLevelOpen(int index)
{
    const Profile* profile = GetCurrentProfile();
    return profile && index >= 0 && (profile->level >= index || IsOwnLevel(index));
}

bool Model::IsLevelWithoutBricks(const String& levelName) const
{
    // The file's records alone: no game, so no pool is touched.
    Level level;
    if (!level.Load(levelName, static_cast<Game*>(nullptr)))
        return false;
    GameDescription description;
    description.Load(levelList.GetGameOf(levelName));
    if (description.brickTypes.empty())
        return false;
    for (const BrickRecord& record : level.brickRecords) {
        // An id without a type plays as the default type, as in the game.
        const BrickType* type = description.FindBrickType(record.type);
        if (!type)
            type = description.GetDefaultType();
        if (type->MustBeDestroyed())
            return false;
    }
    return true;
}

void Model::DiscardSavedGame()
{
    HighscoreTable& saved = highscoreTable;
    if (saved.lastLevel.empty())
        return;
    const int score = saved.startScore;
    saved.lastLevel.clear();
    saved.startLifes = 2;
    saved.startScore = 0;
    // Saved at once: a run that ends without saving must not bring the
    // game back to be entered a second time.
    if (score >= 1)
        EnterHighScore(score);
    else
        SaveHighscores("Model::DiscardSavedGame");
}

void Model::EnterHighScore(int score)
{
    if (score < 1)
        return;
    const Profile* profile = GetCurrentProfile();
    highscoreTable.AddScore(score, profile ? profile->name : String(kNoProfileName));
    SaveHighscores("Model::EnterHighScore");
}

std::list<Profile>::iterator Model::Find(const Profile* profile)
{
    for (auto it = profiles.begin(); it != profiles.end(); ++it)
        if (&*it == profile)
            return it;
    return profiles.end();
}

void Model::SelectProfile(Profile* profile)
{
    auto it = Find(profile);
    if (it == profiles.end() || it == profiles.begin())
        return;
    profiles.splice(profiles.begin(), profiles, it);
    SaveProfiles("Model::SelectProfile");
}

void Model::AddProfile(const String& name)
{
    profiles.emplace_front(name);
    SaveProfiles("Model::AddProfile");
}

void Model::DeleteProfile(Profile* profile)
{
    if (profiles.size() < 2)
        return;
    auto it = Find(profile);
    if (it == profiles.end())
        return;
    profiles.erase(it);
    SaveProfiles("Model::DeleteProfile");
}

void Model::RenameProfile(Profile* profile, const String& name)
{
    auto it = Find(profile);
    if (it == profiles.end())
        return;
    it->name = name;
    SaveProfiles("Model::RenameProfile");
}

void Model::RaiseProfileLevel(Profile* profile, int levelIndex)
{
    auto it = Find(profile);
    if (it == profiles.end() || it->level >= levelIndex)
        return;
    it->level = levelIndex;
    SaveProfiles("Model::RaiseProfileLevel");
}
