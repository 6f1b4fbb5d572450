// Loads the shipped default theme the way the game does, from the built
// content package with an empty working folder, and checks that it and every
// file it names load with no log line, that the names are written exactly as
// the files are called, and that every brick type of the shipped game
// descriptions has its own entry.
#include "core/PackageList.h"
#include "core/Tokenizer.h"
#include "game/GameDescription.h"
#include "render/GlFixture.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"
#include "sound/SoundDevice.h"
#include "view/visuals/BallType.h"
#include "view/visuals/DroidVisual.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/ParticleEffectType.h"
#include "view/visuals/PresentationTables.h"
#include "view/visuals/SoundEffectType.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/visuals/Theme.h"

#include "game/LogCapture.h"
#include "game/WorkingFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kTheme = "data/themes/default/theme.xml";

// Every file of the package by its exact name: the source tree's data and
// what the build generates.
std::set<std::string> ShippedNames()
{
    std::set<std::string> names;
    for (const std::string& root : {std::string(VORLIX_SOURCE_DIR), std::string(VORLIX_GENERATED_DATA)}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root + "/data", error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file())
                names.insert("data/" + fs::relative(it->path(), root + "/data").generic_string());
    }
    return names;
}

// The parts and loops "data/pad/QalPad.xml" names, bound under the pad
// visual's keys.
struct PadFile : XMLSerializable {
    PadFile() : XMLSerializable("QalPad")
    {
        for (ModelRef& part : parts)
            part.SetDoLoad(true);
        const char* keys[] = {"rightSide", "leftSide", "center", "bounce", "rocketBay", "minigunBay",
                              "flamethrowerBay", "tesla"};
        for (size_t i = 0; i < parts.size(); ++i)
            AddChild(keys[i], &parts[i]);
        AddChild("gravityLoop", &gravityLoop);
        AddChild("flameLoop", &flameLoop);
    }
    std::array<ModelRef, 8> parts;
    SoundBuffers gravityLoop;
    SoundBuffers flameLoop;
};

class ThemeDataCheck : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(64, 64), String(""));
        TextureScriptingUnit::Register();
        setenv("ALSOFT_DRIVERS", "null", 0);
        ASSERT_TRUE(SoundDevice::Get().Open());
        BuildPresentationTables();
        ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
        fs::create_directories(m_user / "work");
        here = std::make_unique<WorkingFolder>(m_user / "work");
        log = std::make_unique<LogCapture>();
    }
    void TearDown() override
    {
        here.reset();
        PackageList::Instance().Clear();
        SoundDevice::Get().Close();
        GlFixture::TearDown();
    }

    // The file names a hierarchy file gives for its models and shaders.
    std::vector<std::string> NamesInHierarchy(const String& file)
    {
        std::vector<std::string> names;
        std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(file.c_str());
        if (!tokens)
            return names;
        for (String token = tokens->NextToken(); !token.empty(); token = tokens->NextToken()) {
            if (token == "FILE") {
                names.push_back(tokens->NextToken());
            } else if (token == "SHADER") {
                for (const String& shader : String(tokens->NextToken()).Split(":"))
                    names.push_back(shader.Std());
            }
        }
        return names;
    }

    // A model the theme names: its file is shipped under that exact name,
    // it loads into a tree with a drawable model, and so do the files it
    // names in turn.
    void ExpectModel(ModelRef& model, const std::string& what)
    {
        SCOPED_TRACE(what + " '" + model.GetFile().Std() + "'");
        ExpectShipped(model.GetFile().Std());
        SceneNode* tree = model.GetInstance();
        ASSERT_NE(tree, nullptr);
        const auto* instance = dynamic_cast<const ModelInstance*>(tree);
        ASSERT_NE(instance, nullptr) << "the model did not load";
        EXPECT_GT(instance->ItemCount(), 0u);
        for (const std::string& name : NamesInHierarchy(model.GetFile()))
            ExpectShipped(name);
        ++models;
    }
    void ExpectSounds(const SoundBuffers& sounds, const std::string& what)
    {
        EXPECT_GT(sounds.GetCount(), 0u) << what;
        for (const SoundBuffer& entry : sounds.GetEntries()) {
            ExpectShipped(entry.GetFile().Std());
            EXPECT_NE(entry.GetBuffer(), nullptr) << what << " " << entry.GetFile().Std();
        }
    }
    void ExpectShipped(const std::string& name) const
    {
        EXPECT_EQ(shipped.count(name), 1u) << "'" << name << "' is not shipped under that name";
    }

    std::set<std::string> shipped = ShippedNames();
    std::unique_ptr<WorkingFolder> here;
    std::unique_ptr<LogCapture> log;
    int models = 0;
};

} // namespace

TEST_F(ThemeDataCheck, TheDefaultThemeAndEverythingItNamesLoadCleanly)
{
    {
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(kTheme));
        EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();

        ASSERT_FALSE(theme.backgrounds.empty());
        for (ModelRef& background : theme.backgrounds)
            ExpectModel(background, "background");
        ASSERT_FALSE(theme.music.empty());
        for (const E2FileName& track : theme.music)
            ExpectShipped(track.file.Std());
        ExpectModel(theme.missile, "missile");
        ExpectModel(theme.bullet, "bullet");
        ExpectModel(theme.flame, "flame");
        ExpectModel(theme.drunk, "drunk");
        for (BrickTheme& brick : theme.bricks)
            for (ModelRef& visual : brick.visuals)
                ExpectModel(visual, "brick " + std::to_string(brick.brickTypeId));
        for (int i = 0; i < BallType::kCount; ++i)
            ExpectModel(BallType::Get(i)->file, "ball " + std::to_string(i));
        for (int i = 0; i < ItemType::kCount; ++i) {
            ItemType& item = *ItemType::Get(i);
            ExpectModel(item.file, "item " + std::to_string(i));
            ExpectSounds(item.sound, "item " + std::to_string(i));
            EXPECT_EQ(item.name, Theme::PowerUpName(i));
            EXPECT_FALSE(item.executeText.empty()) << i;
            EXPECT_FALSE(item.infoText.empty()) << i;
        }
        for (int i = 0; i < ParticleEffectType::kCount; ++i) {
            ParticleEffectType& effect = *ParticleEffectType::Get(i);
            EXPECT_EQ(effect.GetId(), unsigned(64 + i));
            EXPECT_FALSE(effect.GetName().empty());
            ExpectModel(effect.GetModel(), "particle effect " + std::to_string(i));
        }
        for (int i = 0; i < SoundEffectType::kCount; ++i) {
            SoundEffectType& effect = *SoundEffectType::Get(i);
            EXPECT_EQ(effect.GetId(), unsigned(i));
            EXPECT_FALSE(effect.GetName().empty());
            ExpectSounds(effect.GetSounds(), "sound effect " + std::to_string(i));
        }
        // Every list names an effect that exists.
        std::vector<const EffectTypeList*> lists = {&theme.gunSparcs, &theme.missileLaunch, &theme.minigunMuzzle,
                                                    &theme.flameThrowerMuzzle, &theme.explosion};
        for (const BrickTheme& brick : theme.bricks)
            lists.insert(lists.end(), {&brick.ballBounceEffects, &brick.ballDestroyEffects, &brick.destroyEffects});
        for (int i = 0; i < BallType::kCount; ++i) {
            const BallType& ball = *BallType::Get(i);
            lists.insert(lists.end(), {&ball.padBounceEffects, &ball.wallBounceEffects, &ball.brickBounceEffects,
                                       &ball.ballLostEffects, &ball.brickDestroyEffects});
        }
        for (const EffectTypeList* list : lists) {
            EXPECT_FALSE(list->Empty());
            for (const EffectTypeId& id : list->GetIds())
                EXPECT_NE(EffectType::Find(id.GetId()), nullptr) << id.GetId();
        }

        // Each brick type of each shipped description has an entry with a
        // model for every hit point it can have.
        for (const char* file : {"data/gamedescription.game", "data/gamedescription2.game"}) {
            GameDescription description;
            description.Load(file);
            ASSERT_GT(description.GetBrickTypeCount(), 0) << file;
            EXPECT_EQ(description.theme, kTheme);
            for (int id = 0; id < description.GetBrickTypeCount(); ++id) {
                const BrickTheme* entry = theme.FindBrickVisual(id);
                ASSERT_NE(entry, nullptr) << file << " type " << id;
                EXPECT_GE(int(entry->visuals.size()), description.brickTypes[size_t(id)].hp) << file << " " << id;
            }
        }

        DroidVisual droid;
        EXPECT_NE(droid.GetModel(), nullptr);
        ExpectShipped("data/pad/droid/droid.hi");
    }
    EXPECT_GT(models, 100);
    for (const std::string& line : log->Lines())
        ADD_FAILURE() << "log line: " << line;
}

TEST_F(ThemeDataCheck, ThePadFileAndItsPartsAndLoopsLoadCleanly)
{
    {
        PadFile pad;
        ASSERT_TRUE(pad.LoadFromFile("data/pad/QalPad.xml"));
        ExpectShipped("data/pad/QalPad.xml");
        for (ModelRef& part : pad.parts)
            ExpectModel(part, "pad part");
        for (const SoundBuffers* loop : {&pad.gravityLoop, &pad.flameLoop}) {
            ExpectSounds(*loop, "pad loop");
            for (const SoundBuffer& entry : loop->GetEntries())
                EXPECT_TRUE(entry.IsLooping()) << entry.GetFile().Std();
        }
    }
    EXPECT_EQ(models, 8);
    for (const std::string& line : log->Lines())
        ADD_FAILURE() << "log line: " << line;
}
