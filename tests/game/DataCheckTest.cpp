// Opens the shipped game data the way the game does, from a content package
// built from data/ (no loose file can be reached), and loads every file of
// the kinds the game's own loaders read (levels, their list, game
// descriptions, collision models) through its loader. Any log line of the
// failing kind, a file that does not load, or a name in the data that the
// package does not hold fails the file's case. Every file of data/ must be
// of a kind some loader reads.
#include "LogCapture.h"
#include "WorkingFolder.h"
#include "core/MemoryFile.h"
#include "core/PackageList.h"
#include "game/Brick.h"
#include "game/CollisionMeshCache.h"
#include "game/Game.h"
#include "game/GameDescription.h"
#include "game/Model.h"
#include "game/PowerUpFactory.h"
#include "support/DataKinds.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The kinds of files the game's own loaders read.
const std::set<std::string> kGameKinds = {"level list", "level", "game description", "collision model"};

// Every file below data/, named as the package names it ("data/..."), in
// byte order.
std::vector<std::string> DataFiles()
{
    return testing_support::DataFiles(VORLIX_SOURCE_DIR);
}

std::vector<std::string> GameDataFiles()
{
    return testing_support::DataFilesOfKinds(VORLIX_SOURCE_DIR, kGameKinds);
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Packs data/ into a zip archive with entries "data/...", as the build does.
bool PackData(const std::string& archive, const std::vector<std::string>& names)
{
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const std::string& name : names) {
        const std::string bytes = testing_support::ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/" + name);
        zip_fileinfo info{};
        ok = zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION) == ZIP_OK;
        if (ok && !bytes.empty())
            ok = zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
        if (!ok)
            break;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Empties the process-wide package list again, whatever the test did.
struct PackagesCleared {
    PackagesCleared() = default;
    PackagesCleared(const PackagesCleared&) = delete;
    PackagesCleared& operator=(const PackagesCleared&) = delete;
    ~PackagesCleared() { PackageList::Instance().Clear(); }
};

// The package is the only source of files: the working folder is empty and
// the per-user folder is a fresh one.
class DataCheck : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        names = DataFiles();
        packaged.insert(names.begin(), names.end());
        const std::string archive = user / "data.content";
        ASSERT_TRUE(PackData(archive, names));
        ASSERT_TRUE(PackageList::Instance().Add(archive.c_str()));
        fs::create_directories(user / "work");
        here = std::make_unique<WorkingFolder>(user / "work");
    }
    void TearDown() override
    {
        here.reset();
        PackageList::Instance().Clear();
    }

    // A name the data gives must be a file of the package, letter case and all.
    void ExpectPackaged(const String& name, const std::string& what) const
    {
        EXPECT_EQ(packaged.count(name.Std()), 1u) << what << " '" << name.Std() << "' is not in the data";
    }

    // Fails on every log line other than the ones a clean load writes.
    void ExpectCleanLog(const std::set<std::string>& levelsLoaded) const
    {
        for (const std::string& line : log.Lines()) {
            const bool levelLoad = StartsWith(line, "Game::LoadLevel : ") &&
                                   levelsLoaded.count(line.substr(std::string("Game::LoadLevel : ").size())) == 1;
            const bool poolStats = StartsWith(line, "ModelObject::LogStats() - ");
            EXPECT_TRUE(levelLoad || poolStats) << "log line: " << line;
        }
    }

    void CheckLevelList();
    void CheckLevel(const std::string& file);
    void CheckDescription(const std::string& file);
    void CheckCollisionModel(const std::string& file);

    testing_support::TempFolder user{true};
    LogCapture log;
    std::vector<std::string> names;
    std::set<std::string> packaged;
    std::unique_ptr<WorkingFolder> here;
};

void DataCheck::CheckLevelList()
{
    std::unique_ptr<Model> model(Model::Create());
    const LevelList& list = model->levelList;
    ASSERT_FALSE(list.levels.empty()) << "the level list did not load";
    ASSERT_FALSE(list.GetGameOf(list.levels.front().name).empty()) << "the first level has no game description";
    for (const LevelEntry& entry : list.levels) {
        ExpectPackaged(entry.name, "level");
        if (!entry.game.empty())
            ExpectPackaged(entry.game, "game description");
    }
    model.reset();
    ExpectCleanLog({});
}

void DataCheck::CheckLevel(const std::string& file)
{
    std::unique_ptr<Model> model(Model::Create());
    // The description in force for the level, as a new game takes it.
    Game* game = model->CreateGame(file);
    ASSERT_NE(game, nullptr) << "no game could be made on the level";
    EXPECT_EQ(game->level.levelFile, file);
    for (const Brick* brick : game->bricks) {
        EXPECT_NE(game->description.FindBrickType(brick->typeId), nullptr)
            << "brick type " << brick->typeId << " is not in " << game->description.fileName.Std();
        bool known = brick->dropItem.empty();
        for (int id = 0; id < POWER_NAME_COUNT && !known; ++id)
            known = brick->dropItem == PowerUpFactory::GetPowerName(id);
        EXPECT_TRUE(known) << "drop item '" << brick->dropItem.Std() << "' names no power";
        // Missing rotation keys read 0: such a brick has no outline and no
        // ball can hit it.
        const float* m = brick->initial.m;
        const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
                          m[8] * (m[1] * m[6] - m[2] * m[5]);
        EXPECT_GT(std::fabs(det), 1e-3f) << "brick " << brick->id << " has a flat placement";
    }
    for (const BrickGroup& group : game->level.groups)
        EXPECT_TRUE(group.animation >= 0 && std::size_t(group.animation) < std::max<std::size_t>(
                                                                            game->level.animationTree.nodes.size(), 1))
            << "a group follows animation node " << group.animation;
    for (const AnimationTreeNode& node : game->level.animationTree.nodes) {
        EXPECT_TRUE(node.parent >= 0 && std::size_t(node.parent) < game->level.animationTree.nodes.size())
            << "node " << node.index << " names parent " << node.parent;
        // A key without its quaternion reads (0, 0, 0, 0), which no rotation is.
        for (const AnimationKey& key : node.animation.keys)
            EXPECT_GT(key.qx * key.qx + key.qy * key.qy + key.qz * key.qz + key.qw * key.qw, 0.5f)
                << "node " << node.index << " has a key without a rotation";
    }
    model.reset();
    ExpectCleanLog({file});
}

void DataCheck::CheckDescription(const std::string& file)
{
    GameDescription description;
    description.Load(file);
    ASSERT_GT(description.GetBrickTypeCount(), 0) << "no brick types";
    for (const BrickType& type : description.brickTypes) {
        if (type.collisionModel.empty())
            continue;
        ExpectPackaged(type.collisionModel, "collision model");
        CollisionMesh mesh;
        EXPECT_TRUE(description.meshCache.Get(mesh, type.collisionModel)) << type.collisionModel.Std();
        EXPECT_FALSE(mesh.Empty()) << type.collisionModel.Std();
    }
    ExpectCleanLog({});
}

void DataCheck::CheckCollisionModel(const std::string& file)
{
    CollisionMeshCache cache;
    CollisionMesh mesh;
    ASSERT_TRUE(cache.Get(mesh, file));
    EXPECT_FALSE(mesh.Empty());
    ExpectCleanLog({});
}

TEST_P(DataCheck, LoadsThroughItsLoader)
{
    const std::string& file = GetParam();
    const testing_support::DataKind* kind = testing_support::KindOf(file);
    ASSERT_NE(kind, nullptr) << file;
    const std::string name = kind->name;
    if (name == "level list")
        CheckLevelList();
    else if (name == "level")
        CheckLevel(file);
    else if (name == "game description")
        CheckDescription(file);
    else if (name == "collision model")
        CheckCollisionModel(file);
    else
        ADD_FAILURE() << file << " is a " << name << ", which this check does not load";
}

INSTANTIATE_TEST_SUITE_P(Data, DataCheck, ::testing::ValuesIn(GameDataFiles()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Every shipped file is of a kind some loader reads: a file no loader reads
// is either dead weight or read by a loader the kinds do not know yet.
TEST(DataKinds, EveryShippedFileIsOfAKindALoaderReads)
{
    const std::vector<std::string> files = DataFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
        EXPECT_NE(testing_support::KindOf(file), nullptr) << "no loader reads " << file;
    // Each of the game's kinds has files, so none of its checks is empty.
    for (const std::string& kind : kGameKinds)
        EXPECT_FALSE(testing_support::DataFilesOfKinds(VORLIX_SOURCE_DIR, {kind}).empty()) << kind;
}

TEST(DataKinds, AFileIsOfTheFirstKindItsNameMatches)
{
    struct Case {
        const char* file;
        const char* kind; // null: no loader reads it
    };
    const Case cases[] = {
        {"data/Levels.xml", "level list"},
        {"data/levels/level07.lvl", "level"},
        {"data/gamedescription2.game", "game description"},
        {"data/models/collision/brick.txt", "collision model"},
        {"data/models/balls/acid.txt", "model"},
        {"data/gui/slider/slider_trac_vertical.params", "shader"},
        {"data/themes/default/theme.xml", "theme"},
        {"data/sound/music/tune.ogg", "music"},
        {"data/levels/notes.xml", nullptr},
        {"data/levels/notes.txt", nullptr},
        {"data/readme.md", nullptr},
        {"data/levels/level07.lvl.bak", nullptr},
        {"ZereriData/levels/level07.lvl", nullptr},
    };
    for (const Case& c : cases) {
        const testing_support::DataKind* kind = testing_support::KindOf(c.file);
        if (!c.kind) {
            EXPECT_EQ(kind, nullptr) << c.file << " is a " << kind->name;
            continue;
        }
        EXPECT_NE(kind, nullptr) << c.file;
        if (kind) {
            EXPECT_STREQ(kind->name, c.kind) << c.file;
        }
    }
}

// The check itself: a package without the files a level needs fails it.
TEST(DataCheckSelf, NamesThePackageDoesNotHoldAreFound)
{
    testing_support::TempFolder user(true);
    LogCapture log;
    const PackagesCleared cleared;
    const std::string archive = user / "data.content";
    ASSERT_TRUE(PackData(archive, {"data/Levels.xml", "data/levels/level01.lvl"}));
    ASSERT_TRUE(PackageList::Instance().Add(archive.c_str()));
    fs::create_directories(user / "work");
    WorkingFolder here(user / "work");
    std::unique_ptr<Model> model(Model::Create());
    EXPECT_EQ(model->CreateGame("data/levels/level01.lvl"), nullptr);
    EXPECT_GE(log.Count("GameDescription::Load : Could not load 'data/gamedescription.game'"), 1);
}

} // namespace
