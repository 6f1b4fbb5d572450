/*
 * Tests SoundBuffers, the list of sounds a data object holds, from its XML form to the source that
 * plays a random entry. Owner stands in for a game object, and LoadOwner writes a small XML file
 * and loads it, which also loads the sounds it names. PickRandom then takes a source from
 * SoundManager's pool, so the fixture needs the sound device, the working folder and the manager
 * ready, in that order, before a list is loaded. Tests that take sources out by hand give them
 * back with ReleaseSource.
 */
#include "SoundTestSupport.h"

#include "core/Random.h"
#include "core/XMLNode.h"
#include "sound/Buffer.h"
#include "sound/BufferSource.h"
#include "sound/SoundBuffers.h"
#include "sound/SoundManager.h"

#include <filesystem>
#include <memory>

using sound_test::SoundTest;

namespace {

// A data object that names its sounds as the game's data files do.
class Owner : public XMLSerializable {
public:
    // The list is registered by address under the element name hitSound, so loading and saving an
    // Owner reads and writes the member itself.
    Owner() : XMLSerializable("owner") { AddChild("hitSound", &sounds); }
    SoundBuffers sounds;
};

class SoundBuffersTest : public SoundTest {
protected:
    // Sounds are data names, found from the working folder: the test's own.
    void SetUp() override
    {
        // The base fixture comes first: it supplies the open device that Init needs. The folder
        // changes before any sound is named, since names such as "data/sound/a.wav" are relative.
        SoundTest::SetUp();
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        SoundManager::Create(&m_mixer);
        ASSERT_TRUE(SoundManager::Get()->Init(nullptr));
    }
    void TearDown() override
    {
        // Undone in reverse. The manager goes while the device and m_mixer still exist, because
        // destroying it puts the mixer's volume back.
        SoundManager::Destroy();
        std::filesystem::current_path(m_oldFolder);
        SoundTest::TearDown();
    }
    sound_test::FakeMasterVolume m_mixer;
    std::filesystem::path m_oldFolder;
    // The data name of a new sound file.
    std::string Wave(const std::string& name, int rate = 8000)
    {
        // Returns the relative data name and not the path written, as a list refuses names that
        // lie outside the data.
        Write("data/sound/" + name, sound_test::MakeWave(rate, 1, 0.05));
        return "data/sound/" + name;
    }
    // Each call overwrites the same owner.xml, so a test can load one owner repeatedly with
    // different content. The result only tells whether the XML was read: a sound that fails to
    // load does not make it false.
    bool LoadOwner(Owner& owner, const std::string& inner)
    {
        const std::string path = Write("owner.xml", "<xml><owner>" + inner + "</owner></xml>");
        return owner.LoadFromFile(path.c_str());
    }
};

TEST_F(SoundBuffersTest, ListReadsBufferElementsInOrderAndSkipsOthers)
{
    const std::string a = Wave("a.wav");
    const std::string b = Wave("b.wav");
    Owner owner;
    // The sound element between the two buffers must neither add an entry nor end the list. The
    // numbers are written without quotes, a form the parser has to accept.
    ASSERT_TRUE(LoadOwner(owner, "<hitSound><soundBuffers>"
                                 "<buffer file=\"" + a + "\" looping=1 rolloff=0.5 pitch=2/>"
                                 "<sound file=\"ignored.wav\"/>"
                                 "<buffer file=\"" + b + "\"/>"
                                 "</soundBuffers></hitSound>"));
    const auto& entries = owner.sounds.GetEntries();
    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].GetFile(), String(a.c_str()));
    EXPECT_TRUE(entries[0].IsLooping());
    EXPECT_FLOAT_EQ(entries[0].GetRolloff(), 0.5f);
    EXPECT_FLOAT_EQ(entries[0].GetPitch(), 2.0f);
    EXPECT_EQ(entries[1].GetFile(), String(b.c_str()));
    // Loading the list loads the sounds, each with its own settings.
    ASSERT_NE(entries[0].GetBuffer(), nullptr);
    ASSERT_NE(entries[1].GetBuffer(), nullptr);
    EXPECT_TRUE(entries[0].GetBuffer()->IsLooping());
    EXPECT_FLOAT_EQ(entries[0].GetBuffer()->GetPitch(), 2.0f);
    EXPECT_EQ(m_log.Text(), "");
}

// An entry read from XML stays in the list even when its file cannot be loaded; it just has no
// buffer. AddBuffer behaves differently and appends nothing on failure.
TEST_F(SoundBuffersTest, BufferWithoutKeysHasTheDefaultsAndLogsItsMissingFile)
{
    Owner owner;
    ASSERT_TRUE(LoadOwner(owner, "<hitSound><soundBuffers><buffer/></soundBuffers></hitSound>"));
    ASSERT_EQ(owner.sounds.GetCount(), 1u);
    const SoundBuffer& entry = owner.sounds.GetEntries()[0];
    EXPECT_EQ(entry.GetFile(), String("no_file"));
    EXPECT_FALSE(entry.IsLooping());
    EXPECT_FLOAT_EQ(entry.GetRolloff(), 1.0f);
    EXPECT_FLOAT_EQ(entry.GetPitch(), 1.0f);
    EXPECT_EQ(entry.GetBuffer(), nullptr);
    EXPECT_EQ(m_log.Count("Could not load wave: 'no_file'"), 1);
}

TEST_F(SoundBuffersTest, MissingListLeavesNoEntries)
{
    Owner owner;
    // Gives the list an entry first, so that the count of zero shows loading empties the list when
    // its element holds no soundBuffers.
    ASSERT_TRUE(owner.sounds.AddBuffer(Wave("a.wav").c_str()));
    ASSERT_TRUE(LoadOwner(owner, "<hitSound/>"));
    EXPECT_EQ(owner.sounds.GetCount(), 0u);
    ASSERT_TRUE(LoadOwner(owner, ""));
    EXPECT_EQ(owner.sounds.GetCount(), 0u);
}

TEST_F(SoundBuffersTest, SavedListReadsBackTheSame)
{
    const std::string a = Wave("a.wav");
    const std::string b = Wave("b.wav");
    Owner owner;
    // b is listed before a, so a list that came back sorted by name would fail.
    ASSERT_TRUE(LoadOwner(owner, "<hitSound><soundBuffers>"
                                 "<buffer file=\"" + b + "\" looping=1 rolloff=0.25 pitch=0.5/>"
                                 "<buffer file=\"" + a + "\"/>"
                                 "</soundBuffers></hitSound>"));
    const std::string saved = m_folder / "saved.xml";
    ASSERT_TRUE(owner.SaveToFile(saved.c_str()));
    // A fresh object, so what is checked can only come from the saved file. The second entry was
    // given no keys and must read back with its defaults.
    Owner again;
    ASSERT_TRUE(again.LoadFromFile(saved.c_str()));
    ASSERT_EQ(again.sounds.GetCount(), 2u);
    const auto& entries = again.sounds.GetEntries();
    EXPECT_EQ(entries[0].GetFile(), String(b.c_str()));
    EXPECT_TRUE(entries[0].IsLooping());
    EXPECT_FLOAT_EQ(entries[0].GetRolloff(), 0.25f);
    EXPECT_FLOAT_EQ(entries[0].GetPitch(), 0.5f);
    EXPECT_EQ(entries[1].GetFile(), String(a.c_str()));
    EXPECT_FALSE(entries[1].IsLooping());
    EXPECT_NE(entries[1].GetBuffer(), nullptr);
}

TEST_F(SoundBuffersTest, CopiesShareBuffersAndReleaseAllKeepsTheEntries)
{
    SoundBuffers sounds;
    ASSERT_TRUE(sounds.AddBuffer(Wave("a.wav").c_str()));
    // A plain pointer that adds no reference, so the counts below are those of the lists alone.
    sound::Buffer* buffer = sounds.GetEntries()[0].GetBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Count(), 1);
    {
        SoundBuffers copy;
        copy = sounds;
        SoundBuffers constructed(copy);
        EXPECT_EQ(copy.GetEntries()[0].GetBuffer(), buffer);
        // One reference each for sounds, copy and constructed: assignment and copy construction
        // both share the buffer and do not load it again. Leaving the block drops two.
        EXPECT_EQ(buffer->Count(), 3);
    }
    EXPECT_EQ(buffer->Count(), 1);
    // Only the buffer goes; the entry remains. The pointer held above must not be used after this,
    // as the last counted reference is gone.
    sounds.ReleaseAll();
    EXPECT_EQ(sounds.GetCount(), 1u);
    EXPECT_EQ(sounds.GetEntries()[0].GetBuffer(), nullptr);
}

TEST_F(SoundBuffersTest, AddBufferOfABadFileAppendsNothing)
{
    SoundBuffers sounds;
    const std::string bad = "data/sound/bad.wav";
    Write(bad, "not a wave");
    EXPECT_FALSE(sounds.AddBuffer(bad.c_str()));
    EXPECT_FALSE(sounds.AddBuffer("data/sound/missing.wav"));
    EXPECT_EQ(sounds.GetCount(), 0u);
    EXPECT_EQ(m_log.Count("Could not load wave from memory: '" + bad + "'"), 1);
}

// A sound definition may be a per-user copy: a name out of the data is
// never opened, whatever file it names.
TEST_F(SoundBuffersTest, ANameOutOfTheDataIsRefused)
{
    const std::string outside = Write("outside.wav", sound_test::MakeWave(8000, 1, 0.05));
    // Three ways out of the data: the absolute path of a real wave file, a name that begins with
    // data but climbs out of it, and an absolute system path.
    for (const std::string& name : {outside, std::string("data/../../outside.wav"), std::string("/etc/passwd")}) {
        SCOPED_TRACE(name);
        Owner owner;
        ASSERT_TRUE(LoadOwner(owner, "<hitSound><soundBuffers><buffer file=\"" + name +
                                         "\"/></soundBuffers></hitSound>"));
        ASSERT_EQ(owner.sounds.GetCount(), 1u);
        EXPECT_EQ(owner.sounds.GetEntries()[0].GetBuffer(), nullptr);
        EXPECT_EQ(m_log.Count("SoundBuffer::Load : Refused file name '" + name + "'"), 1);
    }
    // The refusal comes before any attempt to load, so the ordinary load failure is not logged for
    // these names.
    EXPECT_EQ(m_log.Count("Could not load wave"), 0);
}

TEST_F(SoundBuffersTest, PickRandomFollowsTheProgramRandomSequence)
{
    SoundBuffers sounds;
    for (const char* name : {"one.wav", "two.wav", "three.wav"})
        ASSERT_TRUE(sounds.AddBuffer(Wave(name).c_str()));
    // Restarting puts the generator at its known start; otherwise the picks would depend on what
    // ran earlier in the same program.
    Random::Program().Restart();
    std::vector<int> picked;
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<sound::BufferSource> source = sounds.PickRandom();
        ASSERT_NE(source, nullptr);
        // The picked source does not tell its index, so the entry is found by comparing buffers.
        // The three files are separate, which lets one index match per pick.
        for (int e = 0; e < 3; ++e)
            if (source->GetBuffer() == sounds.GetEntries()[e].GetBuffer())
                picked.push_back(e);
        SoundManager::Get()->ReleaseSource(std::move(source));
    }
    // 41, 18467, 6334, 26500, 19169 modulo 3.
    EXPECT_EQ(picked, (std::vector<int>{2, 2, 1, 1, 2}));
}

TEST_F(SoundBuffersTest, NothingToPickTakesNoSource)
{
    SoundBuffers empty;
    const size_t pool = SoundManager::Get()->GetPoolSize();
    Random::Program().Restart();
    EXPECT_EQ(empty.PickRandom(), nullptr);
    empty.Play();
    EXPECT_EQ(SoundManager::Get()->GetPoolSize(), pool);
    // The state is still that of a restart: an empty list must not draw a number, or later picks
    // in the program would shift.
    EXPECT_EQ(Random::Program().State(), 1u);
}

TEST_F(SoundBuffersTest, EntryWithoutSoundLeavesTheSourceSilent)
{
    SoundBuffers loud;
    ASSERT_TRUE(loud.AddBuffer(Wave("a.wav").c_str()));
    // Leaves one pooled source that has held a sound. A pick that merely skipped setting a missing
    // buffer would let that old sound through.
    std::unique_ptr<sound::BufferSource> source = loud.PickRandom();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->GetBuffer(), nullptr);
    SoundManager::Get()->ReleaseSource(std::move(source));
    // Take every source, so the one that held a sound comes back.
    Owner owner;
    ASSERT_TRUE(LoadOwner(owner, "<hitSound><soundBuffers><buffer file=\"gone.wav\"/></soundBuffers></hitSound>"));
    std::vector<std::unique_ptr<sound::BufferSource>> taken;
    // Runs until the pool is empty and PickRandom gives null. The sources are kept in taken
    // meanwhile; giving them back inside the loop would keep it from ending.
    while (std::unique_ptr<sound::BufferSource> next = owner.sounds.PickRandom()) {
        EXPECT_EQ(next->GetBuffer(), nullptr);
        ALint bound = -1;
        alGetSourcei(next->GetId(), AL_BUFFER, &bound);
        // Zero is OpenAL's value for no buffer, so the source is silent in OpenAL itself and not
        // only in the wrapper's own record.
        EXPECT_EQ(bound, 0);
        taken.push_back(std::move(next));
    }
    for (std::unique_ptr<sound::BufferSource>& next : taken)
        SoundManager::Get()->ReleaseSource(std::move(next));
}

TEST_F(SoundBuffersTest, PlayedLoopEndsAndItsSourceComesBack)
{
    const std::string path = Wave("loop.wav", 22050);
    Owner owner;
    ASSERT_TRUE(LoadOwner(owner, "<hitSound><soundBuffers><buffer file=\"" + path +
                                     "\" looping=1/></soundBuffers></hitSound>"));
    const size_t pool = SoundManager::Get()->GetPoolSize();
    owner.sounds.Play();
    // Play has already handed its source back while it sounds, so the pool's size is unchanged.
    EXPECT_EQ(SoundManager::Get()->GetPoolSize(), pool);
    // The source that played is at the end of the pool; it ends by itself.
    std::vector<std::unique_ptr<sound::BufferSource>> all;
    while (std::unique_ptr<sound::BufferSource> next = SoundManager::Get()->AcquireSource())
        all.push_back(std::move(next));
    // One fewer than the pool holds, because the source still playing is not handed out. This has
    // to follow Play closely: the tone is only 0.05 seconds long.
    ASSERT_EQ(all.size(), pool - 1);
    for (std::unique_ptr<sound::BufferSource>& next : all)
        SoundManager::Get()->ReleaseSource(std::move(next));
    // The pointers were moved from and are null; clearing them lets the polling below start with
    // an empty list.
    all.clear();
    EXPECT_TRUE(sound_test::WaitFor(
        [&] {
            // Each poll takes sources until it meets the one bound to the looped sound or runs
            // out, then returns them all, so the next poll sees the full pool again. An entry
            // marked as looping would never come back if Play let it loop.
            std::unique_ptr<sound::BufferSource> next = SoundManager::Get()->AcquireSource();
            bool looped = false;
            while (next && !looped) {
                looped = next->GetBuffer() == owner.sounds.GetEntries()[0].GetBuffer();
                all.push_back(std::move(next));
                next = looped ? nullptr : SoundManager::Get()->AcquireSource();
            }
            for (std::unique_ptr<sound::BufferSource>& source : all)
                SoundManager::Get()->ReleaseSource(std::move(source));
            all.clear();
            return looped;
        },
        3.0));
}

TEST_F(SoundBuffersTest, WithoutSoundEveryPlayIsIgnored)
{
    // The manager is destroyed before the device closes, then created anew so that Init meets a
    // closed device. The list still reads its entry, but without a buffer and without logging a
    // failed load.
    SoundManager::Destroy();
    SoundDevice::Get().Close();
    SoundManager::Create(&m_mixer);
    EXPECT_FALSE(SoundManager::Get()->Init(nullptr));
    Owner owner;
    ASSERT_TRUE(LoadOwner(owner, "<hitSound><soundBuffers><buffer file=\"a.wav\"/></soundBuffers></hitSound>"));
    EXPECT_EQ(owner.sounds.GetCount(), 1u);
    EXPECT_EQ(owner.sounds.GetEntries()[0].GetBuffer(), nullptr);
    EXPECT_EQ(owner.sounds.PickRandom(), nullptr);
    owner.sounds.Play();
    EXPECT_EQ(m_log.Text().find("Could not"), std::string::npos);
}

} // namespace
