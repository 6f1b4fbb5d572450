// Loads the shipped default theme the way the game does, from the built
// content package with an empty working folder, and checks that it and every
// file it names load with no log line, that the names are written exactly as
// the files are called, and that every brick type of the shipped game
// descriptions has its own entry.
#include "core/PackageList.h"
#include "core/Tokenizer.h"
#include "game/GameDescription.h"
#include "render/GlFixture.h"
#include "render/MeshInstance.h"
#include "render/RenderQueue.h"
#include "render/Shader.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"
#include "scene/SpriteEmitter.h"
#include "scene/SpriteEmitterTemplate.h"
#include "render/RenderList.h"
#include "view/visuals/EffectInstance.h"
#include "sound/SoundDevice.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"
#include "game/Ball.h"
#include "game/Pad.h"
#include "scene/AttractorList.h"
#include "scene/Lightning.h"
#include "view/visuals/QalPad.h"
#include <list>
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
    // Reads both roots into one set, so a file found under both counts once. Paths are rebuilt
    // relative to each root's data folder with forward slashes: "<root>/data/pad/QalPad.xml"
    // becomes "data/pad/QalPad.xml", the form in which the theme writes its names.
    for (const std::string& root : {std::string(VORLIX_SOURCE_DIR), std::string(VORLIX_GENERATED_DATA)}) {
        // With an error code, a root that has no data folder ends the loop at once instead of
        // throwing. Its files are then missing from the set and show up as failures in
        // ExpectShipped.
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
        // A ModelRef does not load by default (see ThemeTest, where a new entry has GetDoLoad()
        // false), so the flag is set on each part before the file is read.
        for (ModelRef& part : parts)
            part.SetDoLoad(true);
        const char* keys[] = {"rightSide", "leftSide", "center", "bounce", "rocketBay", "minigunBay",
                              "flamethrowerBay", "tesla"};
        // Key and part are matched by position alone: keys[3], "bounce", fills parts[3]. The loop
        // runs to parts.size(), so the key list and the array size of 8 must change together; a
        // shorter key list would be read past its end.
        for (size_t i = 0; i < parts.size(); ++i)
            AddChild(keys[i], &parts[i]);
        AddChild("gravityLoop", &gravityLoop);
        AddChild("flameLoop", &flameLoop);
    }
    std::array<ModelRef, 8> parts;
    SoundBuffers gravityLoop;
    SoundBuffers flameLoop;
};

// SetUp brings up the GL context, the sound device, the global presentation tables and the content
// package, in that order, then moves to the work folder and starts the log capture. The tests load
// a file and pass what it names to the Expect helpers, which compare names with "shipped" and
// count the accepted models in "models". After that the tests go through the captured log and turn
// each line into a failure.
class ThemeDataCheck : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip in the base SetUp does not leave this function by itself, so it is asked for
        // here. TearDown still runs after a skip, with "here" never set; resetting an empty
        // unique_ptr does nothing.
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(64, 64), String(""));
        TextureScriptingUnit::Register();
        // OpenAL Soft reads this variable when it picks its output, so it has to be set before the
        // device is opened. The null driver needs no sound card. The last argument, 0, keeps a
        // driver that the environment already names.
        setenv("ALSOFT_DRIVERS", "null", 0);
        ASSERT_TRUE(SoundDevice::Get().Open());
        BuildPresentationTables();
        ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
        // Relative names are looked up from the working folder, so the test moves away from the
        // source tree. A file missing from the package then cannot be found by chance in the
        // checkout.
        fs::create_directories(m_user / "work");
        here = std::make_unique<WorkingFolder>(m_user / "work");
        log = std::make_unique<LogCapture>();
    }
    void TearDown() override
    {
        // Undoes SetUp from the back: the work folder lies under m_user and has to be left before
        // the base fixture ends.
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
        // A file that cannot be opened yields no names and no failure here. The callers have
        // already checked that the model loaded.
        if (!tokens)
            return names;
        // The first empty token ends the scan. The token after FILE is taken as the name, whatever
        // it is, and is not looked at again as a keyword.
        for (String token = tokens->NextToken(); !token.empty(); token = tokens->NextToken()) {
            if (token == "FILE") {
                names.push_back(tokens->NextToken());
            } else if (token == "SHADER") {
                // One SHADER value can hold several names joined by colons: "a.shader:b.shader"
                // adds two names, each checked for itself.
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
        // A failing ASSERT leaves this helper, not the test that called it. The caller goes on to
        // its next model, so one run reports all broken models, and the trace set above tells
        // which one each failure belongs to.
        SceneNode* tree = model.GetInstance();
        ASSERT_NE(tree, nullptr);
        // The root of the tree itself has to be the ModelInstance; a model further down does not
        // count. GetInstance() giving some node is not enough, as that node may be of another
        // kind.
        const auto* instance = dynamic_cast<const ModelInstance*>(tree);
        ASSERT_NE(instance, nullptr) << "the model did not load";
        EXPECT_GT(instance->ItemCount(), 0u);
        for (const std::string& name : NamesInHierarchy(model.GetFile()))
            ExpectShipped(name);
        // Reached only when the asserts above held, so a model that failed to load is missing from
        // the count the tests compare at their end.
        ++models;
    }
    // A particle effect the theme names: a tree of sprite emitters whose
    // files and shaders are shipped under their names; a copy, played, has
    // particles in flight.
    void ExpectParticleEffect(ParticleEffectType& effect, const std::string& what)
    {
        ModelRef& model = effect.GetModel();
        SCOPED_TRACE(what + " '" + model.GetFile().Std() + "'");
        ExpectShipped(model.GetFile().Std());
        ASSERT_NE(model.GetInstance(), nullptr);
        for (const std::string& name : NamesInHierarchy(model.GetFile())) {
            ExpectShipped(name);
            // Follows the names one level further: the effect's hierarchy file names emitter
            // files, and these name shaders. For a name that is not an emitter file NamesInEmitter
            // returns an empty list, so it can be called on all names alike.
            for (const std::string& inner : NamesInEmitter(name))
                ExpectShipped(inner);
        }
        // The emitters are run on a copy owned here, so the tree held by the effect's ModelRef is
        // not advanced by the test.
        std::unique_ptr<SceneNode> copy(model.GetInstanceCopy());
        ASSERT_NE(copy, nullptr);
        copy->Update(0.02f);
        size_t emitters = 0, particles = 0;
        // Looks at the direct children of the root and no deeper. The single step of 0.02 seconds
        // above must be enough for at least one of these emitters to have a live particle.
        for (const std::unique_ptr<SceneNode>& child : copy->GetChildren())
            if (const auto* emitter = dynamic_cast<const SpriteEmitter*>(child.get())) {
                ++emitters;
                EXPECT_NE(emitter->GetTemplate(), nullptr);
                particles += emitter->ActiveCount();
            }
        EXPECT_GT(emitters, 0u);
        EXPECT_GT(particles, 0u);
        // The effect's own instance ends once its time has run out.
        std::unique_ptr<EffectInstance> instance(effect.CreateInstance());
        ASSERT_NE(instance, nullptr);
        ASSERT_TRUE(instance->Start(Vector3(0, 0, 0), Vector3(0, 1, 0)));
        RenderList list;
        // The first step of 0.01 leaves the effect running. The second adds the whole of
        // GetTime(), which brings the total to GetTime() + 0.01, past the end, so Update must now
        // return false. An effect of 0.01 seconds or less could fail at the first step.
        EXPECT_TRUE(instance->Update(0.01f, list));
        EXPECT_FALSE(instance->Update(effect.GetTime(), list));
        ++models;
    }
    std::vector<std::string> NamesInEmitter(const std::string& file)
    {
        std::vector<std::string> names;
        // ".emitter" has eight characters. Without the length test a short name such as "a.hi"
        // would make size() - 8 wrap to a huge position, and compare would throw.
        if (file.size() < 8 || file.compare(file.size() - 8, 8, ".emitter") != 0)
            return names;
        std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(file.c_str());
        if (!tokens)
            return names;
        for (String token = tokens->NextToken(); !token.empty(); token = tokens->NextToken())
            if (token == "SHADER")
                names.push_back(tokens->NextToken());
        return names;
    }
    void ExpectSounds(const SoundBuffers& sounds, const std::string& what)
    {
        // The loop below passes without a single check when the list is empty, so the count is
        // tested first.
        EXPECT_GT(sounds.GetCount(), 0u) << what;
        for (const SoundBuffer& entry : sounds.GetEntries()) {
            ExpectShipped(entry.GetFile().Std());
            EXPECT_NE(entry.GetBuffer(), nullptr) << what << " " << entry.GetFile().Std();
        }
    }
    void ExpectShipped(const std::string& name) const
    {
        // The lookup compares whole strings, case included. A name with a wrong capital fails here
        // even on a file system that would open it.
        EXPECT_EQ(shipped.count(name), 1u) << "'" << name << "' is not shipped under that name";
    }

    // Google Test makes a new fixture object for each test, so the set is read again and "models"
    // starts from 0 in each.
    std::set<std::string> shipped = ShippedNames();
    std::unique_ptr<WorkingFolder> here;
    std::unique_ptr<LogCapture> log;
    int models = 0;
};

} // namespace

TEST_F(ThemeDataCheck, TheDefaultThemeAndEverythingItNamesLoadCleanly)
{
    {
        // The inner block destroys the theme before the log is read at the end, so a line logged
        // while it is torn down counts as a failure too.
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(kTheme));
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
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
        // Balls, items and effects are not members of the theme: loading it wrote them into global
        // tables, read here through Get(i). They are checked while the theme is alive, because a
        // destroyed theme lets go of the loaded models.
        for (int i = 0; i < BallType::kCount; ++i)
            ExpectModel(BallType::Get(i)->file, "ball " + std::to_string(i));
        for (int i = 0; i < ItemType::kCount; ++i) {
            ItemType& item = *ItemType::Get(i);
            ExpectModel(item.file, "item " + std::to_string(i));
            ExpectSounds(item.sound, "item " + std::to_string(i));
            // A theme file may rename an item, but the shipped one has to keep the built-in names.
            // The sound test below sorts items into groups by these same names.
            EXPECT_EQ(item.name, Theme::PowerUpName(i));
            EXPECT_FALSE(item.executeText.empty()) << i;
            EXPECT_FALSE(item.infoText.empty()) << i;
        }
        for (int i = 0; i < ParticleEffectType::kCount; ++i) {
            ParticleEffectType& effect = *ParticleEffectType::Get(i);
            // Effect lists refer to sounds and particle effects by one shared number. Sound
            // effects use their index, and particle effects start at 64, so particle effect 6 is
            // found under id 70.
            EXPECT_EQ(effect.GetId(), unsigned(64 + i));
            EXPECT_FALSE(effect.GetName().empty());
            ExpectParticleEffect(effect, "particle effect " + std::to_string(i));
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
        // Gathers three lists per brick entry and five per ball next to the theme's own five, so
        // that one loop can check them all, whichever object owns them.
        for (const BrickTheme& brick : theme.bricks)
            lists.insert(lists.end(), {&brick.ballBounceEffects, &brick.ballDestroyEffects, &brick.destroyEffects});
        for (int i = 0; i < BallType::kCount; ++i) {
            const BallType& ball = *BallType::Get(i);
            lists.insert(lists.end(), {&ball.padBounceEffects, &ball.wallBounceEffects, &ball.brickBounceEffects,
                                       &ball.ballLostEffects, &ball.brickDestroyEffects});
        }
        for (const EffectTypeList* list : lists) {
            // An empty list is a failure too: in the shipped theme each of these events has to
            // have some effect. Find is asked for any id, so it covers sounds and particle effects
            // alike.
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
                // FindBrickVisual reports a missing entry as null. GetBrickVisual would append an
                // empty one instead and so hide the gap this loop looks for.
                const BrickTheme* entry = theme.FindBrickVisual(id);
                ASSERT_NE(entry, nullptr) << file << " type " << id;
                // A brick type with hp 3 needs three models or more; extra ones are accepted.
                EXPECT_GE(int(entry->visuals.size()), description.brickTypes[size_t(id)].hp) << file << " " << id;
            }
        }

        DroidVisual droid;
        EXPECT_NE(droid.GetModel(), nullptr);
        ExpectShipped("data/pad/droid/droid.hi");
    }
    // A lower bound rather than an exact count, so models can be added freely. It catches a theme
    // whose lists have become so short that the loops above check next to nothing.
    EXPECT_GT(models, 100);
    for (const std::string& line : log->Lines())
        ADD_FAILURE() << "log line: " << line;
}

// The sound files an effect list can play.
std::set<std::string> SoundsOf(const EffectTypeList& list)
{
    std::set<std::string> files;
    // Ids from SoundEffectType::kCount upward belong to other effects and are passed over: a list
    // of ids 65 and 3 gives the files of sound effect 3 alone. A list without sounds gives an
    // empty set.
    for (const EffectTypeId& id : list.GetIds())
        if (id.GetId() < unsigned(SoundEffectType::kCount))
            for (const SoundBuffer& entry : SoundEffectType::Get(int(id.GetId()))->GetSounds().GetEntries())
                files.insert(entry.GetFile().Std());
    return files;
}

// Each kind of event the player hears is told apart by its own sound: no
// file plays for two kinds. The flame thrower's muzzle is left silent on
// purpose, as it fires every 20 ms under the pad's flame loop; a ball's
// kind adds its sound when it kills a brick, and none to a mere hit.
TEST_F(ThemeDataCheck, EachEventKindHasItsOwnSound)
{
    {
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(kTheme));
        std::vector<std::pair<std::string, std::set<std::string>>> kinds;
        // Finds the set for a name or appends an empty one. The reference points into the vector
        // and may dangle once another new name is added, so each caller uses it within the same
        // statement and does not keep it.
        auto kind = [&kinds](const std::string& name) -> std::set<std::string>& {
            for (auto& entry : kinds)
                if (entry.first == name)
                    return entry.second;
            kinds.emplace_back(name, std::set<std::string>());
            return kinds.back().second;
        };
        auto join = [](std::set<std::string>& into, const std::set<std::string>& files) {
            into.insert(files.begin(), files.end());
        };
        for (int i = 0; i < BallType::kCount; ++i) {
            const BallType& ball = *BallType::Get(i);
            // The names do not hold the ball's number, so all balls pour into the same four kinds.
            // Two balls may share a pad sound, but a pad sound may not return as a wall sound.
            join(kind("ball on the pad"), SoundsOf(ball.padBounceEffects));
            join(kind("ball on a wall"), SoundsOf(ball.wallBounceEffects));
            join(kind("ball lost"), SoundsOf(ball.ballLostEffects));
            join(kind("a ball's kind kills a brick"), SoundsOf(ball.brickDestroyEffects));
            EXPECT_TRUE(SoundsOf(ball.brickBounceEffects).empty()) << i;
        }
        ASSERT_EQ(theme.bricks.size(), 8u);
        for (const BrickTheme& brick : theme.bricks) {
            const std::string name = "brick " + std::to_string(brick.brickTypeId);
            join(kind(name + " hit"), SoundsOf(brick.ballBounceEffects));
            // Both ways of destroying a brick go into one kind, so these two lists may share a
            // file with each other, though not with the brick's hit sound or with another brick
            // type.
            join(kind(name + " destroyed"), SoundsOf(brick.destroyEffects));
            join(kind(name + " destroyed"), SoundsOf(brick.ballDestroyEffects));
            // A brick's lists start one random entry: each must be a sound.
            for (const EffectTypeList* list : {&brick.ballBounceEffects, &brick.destroyEffects})
                EXPECT_EQ(SoundsOf(*list).size(), 1u) << name;
            // The size check above is not enough alone: a list of one sound and one particle
            // effect also gives one file. A random pick could then land on the particle effect and
            // the hit would be silent.
            for (const EffectTypeId& id : brick.ballBounceEffects.GetIds())
                EXPECT_LT(id.GetId(), unsigned(SoundEffectType::kCount)) << name;
        }
        // Despite its name, gunSparcs holds the effects of a new ball; the effect dump lists it as
        // "Spawn Ball Effects".
        join(kind("new ball"), SoundsOf(theme.gunSparcs));
        join(kind("missile launched"), SoundsOf(theme.missileLaunch));
        join(kind("minigun shot"), SoundsOf(theme.minigunMuzzle));
        join(kind("explosion"), SoundsOf(theme.explosion));
        EXPECT_TRUE(SoundsOf(theme.flameThrowerMuzzle).empty());

        const std::set<std::string> bad = {"SpeedyBalls", "InvertControlPowerUp", "MiniPad",
                                           "CrazyBall",   "SmallBall",            "OverDrive"};
        const std::set<std::string> points = {"BonusElectroPower", "BonusScore", "Score20000", "Score50000"};
        const std::set<std::string> weapons = {"GunPad", "MiniGun", "FlameThrower"};
        for (int i = 0; i < ItemType::kCount; ++i) {
            const ItemType& item = *ItemType::Get(i);
            const std::string name = item.name.Std();
            // The conditions are tried from top to bottom, and a name in none of the sets falls
            // through to the good power-ups. "MiniPad" is found in "bad"; a newly added harmful
            // item has to be entered there, or its sound is compared within the wrong group.
            const char* group = name == "ExtraLife"         ? "extra life"
                                : bad.count(name) != 0      ? "bad power-up"
                                : points.count(name) != 0   ? "points"
                                : weapons.count(name) != 0  ? "weapon power-up"
                                                            : "good power-up";
            // Items of one group may share a file, since they land in the same set.
            for (const SoundBuffer& entry : item.sound.GetEntries())
                kind(group).insert(entry.GetFile().Std());
        }

        // A kind with an empty set would pass the comparison below unnoticed, so silence is ruled
        // out first.
        for (const auto& entry : kinds)
            EXPECT_FALSE(entry.second.empty()) << entry.first << " plays no sound";
        // Starting b at a + 1 compares each pair of kinds once and no kind with itself.
        for (size_t a = 0; a < kinds.size(); ++a)
            for (size_t b = a + 1; b < kinds.size(); ++b)
                for (const std::string& file : kinds[a].second)
                    EXPECT_EQ(kinds[b].second.count(file), 0u)
                        << "'" << file << "' plays for " << kinds[a].first << " and for " << kinds[b].first;
        // The music list holds the level tracks, none of them the menu's.
        ASSERT_GE(theme.music.size(), 3u);
        std::set<std::string> tracks;
        for (const E2FileName& track : theme.music)
            tracks.insert(track.file.Std());
        // The set drops repeated names, so equal sizes mean that no track is listed twice.
        EXPECT_EQ(tracks.size(), theme.music.size());
        EXPECT_EQ(tracks.count("data/sound/music/omd06_16_22.ogg"), 0u);
        // Levels choose among at least six backdrops.
        EXPECT_GE(theme.backgrounds.size(), 6u);
    }
    for (const std::string& line : log->Lines())
        ADD_FAILURE() << "log line: " << line;
}

// A field holds up to two thousand bricks and every render item is a draw:
// each brick model is one item, and the solid ones share one shader, so a
// whole field is drawn in one batch.
TEST_F(ThemeDataCheck, EveryBrickModelIsOneItemAndTheSolidOnesShareTheirShader)
{
    Theme theme;
    ASSERT_TRUE(theme.LoadFromFile(kTheme));
    const Shader* solid = nullptr;
    int solidModels = 0;
    for (BrickTheme& brick : theme.bricks)
        for (ModelRef& visual : brick.visuals) {
            SCOPED_TRACE(visual.GetFile().Std());
            const auto* instance = dynamic_cast<const ModelInstance*>(visual.GetInstance());
            ASSERT_NE(instance, nullptr);
            ASSERT_EQ(instance->ItemCount(), 1u);
            const Shader* shader = instance->Item(0).GetShader();
            ASSERT_NE(shader, nullptr);
            // Models drawn in a pass other than the default one are left out: they must still be
            // one item with a shader, but need not share it.
            if (RenderList::PassOf(shader->SortKey()) != RenderQueue::Default)
                continue;
            // The first solid model sets the shader for the rest. Pointers are compared, so two
            // shader objects with equal contents would still fail.
            if (!solid)
                solid = shader;
            EXPECT_EQ(shader, solid);
            ++solidModels;
        }
    // Makes sure the shared shader was compared over a fair number of models and that the loop did
    // not skip nearly all of them.
    EXPECT_GT(solidModels, 10);
}

TEST_F(ThemeDataCheck, ThePadFileAndItsPartsAndLoopsLoadCleanly)
{
    {
        // The pad file is read without a theme. Its block ends before the log is read, as in the
        // theme test.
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
    // One for each element of PadFile::parts. A part that did not load returns early from
    // ExpectModel and leaves the count short.
    EXPECT_EQ(models, 8);
    for (const std::string& line : log->Lines())
        ADD_FAILURE() << "log line: " << line;
}

TEST_F(ThemeDataCheck, ThePadVisualBuildsItsPartsBeamsAndLoopsFromTheShippedFiles)
{
    // Declared ahead of Create because the manager is given its address; it has to live until
    // Destroy at the end of the test.
    sound_test::FakeMasterVolume mixer;
    SoundManager::Create(&mixer);
    ASSERT_TRUE(SoundManager::Get()->Init(nullptr));
    {
        // The visual lives in this block so that it is gone, with its loop sources, before the
        // sound manager is destroyed.
        for (const char* beam : {"data/pad/beam/internal.beam", "data/pad/beam/magneto.beam",
                                 "data/pad/beam/gravity.beam", "data/pad/beam/beam.shader"})
            ExpectShipped(beam);
        std::list<Ball*> balls;
        QalPad visual(balls);
        // Side 0 is the left and side 1 the right, as the parent checks below show.
        for (int side = 0; side < 2; ++side) {
            ASSERT_NE(visual.GetInternalBeam(side), nullptr);
            ASSERT_NE(visual.GetMagnetBeam(side), nullptr);
            EXPECT_TRUE(visual.GetInternalBeam(side)->IsNodeSpace());
        }
        ASSERT_NE(visual.GetGravityBeam(), nullptr);
        // Each beam hangs on the part it starts from.
        EXPECT_EQ(visual.GetInternalBeam(0)->GetParent(), visual.GetLeftSide());
        EXPECT_EQ(visual.GetMagnetBeam(1)->GetParent(), visual.GetRightSide());
        EXPECT_EQ(visual.GetGravityBeam()->GetParent(), visual.GetTeslaNode());
        EXPECT_EQ(visual.GetGravityBeam()->Beam(0).start, Vector3(0, 1.5f, 0));
        EXPECT_EQ(visual.GetMagnetBeam(0)->Beam(0).start, Vector3(-0.2f, -2, 0));
        EXPECT_NE(visual.GetGravityLoopSource(), nullptr);
        EXPECT_NE(visual.GetFlameLoopSource(), nullptr);
        // The cast tells a loaded model from a plain node that merely stands in the tree.
        for (SceneNode* part : {visual.GetLeftSide(), visual.GetRightSide(), visual.GetCenter(),
                                visual.GetBounceNode(0), visual.GetRocketBayNode(0), visual.GetTeslaNode()})
            EXPECT_NE(dynamic_cast<const ModelInstance*>(part), nullptr);
        // A frame with every part shown: magnet, gravity, a missile ready.
        Pad pad;
        pad.position = Vector3(30, 2, 0);
        pad.hasGravity = true;
        pad.gravityActive = true;
        pad.SetWeapon(5, PAD_WEAPON_GUN, 0.2f);
        pad.StartMagnet();
        // Ten steps of 0.02 make 0.2 seconds of play. Nothing is compared after a frame; the
        // updates have to run through and leave the log empty.
        for (int frame = 0; frame < 10; ++frame) {
            RenderList list;
            visual.Update(0.02f, list, pad);
            // The attractor list is shared by the whole program, so it is emptied after each frame
            // to keep one frame's entries from reaching the next frame or a later test.
            AttractorList::Instance().Clear();
        }
    }
    SoundManager::Destroy();
    for (const std::string& line : log->Lines())
        ADD_FAILURE() << "log line: " << line;
}
