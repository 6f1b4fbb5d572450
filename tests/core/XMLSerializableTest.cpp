/*
 * Tests how objects tie their members to XML keys and carry them to and from files. A few small
 * bound classes supply the cases: a flat object, a list whose items hold lists, and a parent with
 * a child object. Save and Load of BindingTest share one path in a temporary folder, so a test can
 * compare the exact text written, feed in text and look at the members, or reload what it has just
 * saved. The UserFileTest cases go through LoadUserFile instead and check the result, the log and
 * what is left on disk when a file is damaged, too large or no regular file.
 */
#include "core/XMLNode.h"
#include "core/XMLObjectList.h"
#include "core/XMLSerializable.h"

#include "LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <vector>

using testing_support::FileExists;
using testing_support::LogCapture;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

// One bound member of each kind.
class Settings : public XMLSerializable {
public:
    Settings() : XMLSerializable("obj") { Bind(); }
    // Binds first and copies second. Bind puts the defaults into the members, so calling it after
    // CopyBoundValues would wipe out the values just taken from other.
    Settings(const Settings& other) : XMLSerializable(other)
    {
        Bind();
        CopyBoundValues(other);
    }

    float speed;
    int count;
    unsigned score;
    bool flag;
    String name;

private:
    // Registers the address of each member with its key and default. Adding a property also stores
    // the default in the member, so a new Settings has speed 2.0 and count -3 without any
    // initializers. The addresses are those of this one object, which is why both constructors
    // have to call this.
    void Bind()
    {
        AddFloat("speed", &speed, 2.0f);
        // The key need not match the member's name. A capital A also sorts before the lower-case
        // keys, so count comes first in the written element although speed is bound first.
        AddInt("A", &count, -3);
        AddUInt("score", &score, 10);
        AddBool("flag", &flag, true);
        AddString("name", &name, "x");
    }
};

// A list item that holds a list of its own.
class Key : public XMLSerializable {
public:
    Key() : XMLSerializable("key") { AddFloat("t", &t, 0.0f); }
    // Adding a Key to a vector, or growing the vector, runs this constructor, so a value it did
    // not carry over would be lost from the list.
    Key(const Key& other) : XMLSerializable(other)
    {
        AddFloat("t", &t, 0.0f);
        CopyBoundValues(other);
    }
    float t;
};

// Pairs a plain attribute with a list: id is written inside the track tag, while keys becomes a
// nested element with one child per item.
class Track : public XMLSerializable {
public:
    Track() : XMLSerializable("track") { Bind(); }
    Track(const Track& other) : XMLSerializable(other)
    {
        Bind();
        CopyBoundValues(other);
    }
    String id;
    std::vector<Key> keys;

private:
    void Bind()
    {
        AddString("id", &id, "");
        // The first name is the element that wraps the list, the second the element of one item.
        // The binder gets the address of keys, so a copied Track must bind its own vector and not
        // reuse the binder of the original.
        AddProperty("keys", std::make_unique<XMLObjectList<Key>>(&keys, "key"));
    }
};

// Combines a list, an attribute and a child object with bindings of its own. The list is bound
// first, yet gravity is written first, since attributes belong in the tag and lists and children
// go between the tags. The list type takes the container as its second argument, here std::list.
class Scene : public XMLSerializable {
public:
    Scene() : XMLSerializable("scene")
    {
        AddProperty("tracks", std::make_unique<XMLObjectList<Track, std::list<Track>>>(&tracks, "track"));
        AddFloat("gravity", &gravity, 9.5f);
        AddChild("settings", &settings);
    }
    std::list<Track> tracks;
    float gravity;
    Settings settings;
};

class BindingTest : public ::testing::Test {
protected:
    // Returns the exact text written. The check is an EXPECT because the ASSERT macros only work
    // in functions that return void. The file stays at m_path, so a test can load it again after
    // this call.
    std::string Save(const XMLSerializable& object)
    {
        EXPECT_TRUE(object.SaveToFile(m_path.c_str()));
        return ReadWholeFile(m_path);
    }
    // Replaces whatever m_path holds, including the result of an earlier Save, then loads it. The
    // result is handed back so that each test decides whether a failed load ends it.
    bool Load(XMLSerializable& object, const std::string& text)
    {
        WriteWholeFile(m_path, text);
        return object.LoadFromFile(m_path.c_str());
    }

    TempFolder m_folder;
    // Built from m_folder, so it must stay declared after it: members are initialized in the order
    // of their declaration.
    std::string m_path = m_folder / "sub/dir/obj.xml";
};

TEST_F(BindingTest, DefaultsAreWrittenInKeyOrderWithFourDecimals)
{
    Settings settings;
    EXPECT_EQ(settings.speed, 2.0f);
    EXPECT_EQ(settings.count, -3);
    // Fixes the whole format: attributes sorted by key and parted by two spaces, numbers unquoted
    // with four decimals even for int and bool, strings quoted, three spaces of indent per level.
    EXPECT_EQ(Save(settings), "<xml>\n"
                              "   <obj A=-3.0000  flag=1.0000  name=\"x\"  score=10.0000  speed=2.0000 />\n"
                              "</xml>\n");
}

TEST_F(BindingTest, AbsentKeysGiveDefaultsAndTheFileValuesOtherwise)
{
    Settings settings;
    // These values differ from the defaults, so the test can tell a reset from a member left
    // alone: speed is absent from the file and goes from 5.0 back to 2.0, while A=7.9 replaces 99
    // with 7.
    settings.speed = 5.0f;
    settings.count = 99;
    settings.name = "changed";
    ASSERT_TRUE(Load(settings, "<xml><obj A=7.9 name=\"n\"/></xml>"));
    EXPECT_EQ(settings.speed, 2.0f);
    EXPECT_EQ(settings.count, 7);
    EXPECT_EQ(settings.name, String("n"));
    EXPECT_EQ(settings.score, 10u);
}

struct IntCase {
    const char* text;
    int count;
    unsigned score;
};

// GoogleTest finds this overload through the namespace of IntCase, so it has to stay beside the
// type. Without it a failing case would be shown as raw bytes instead of its text.
void PrintTo(const IntCase& c, std::ostream* out)
{
    *out << c.text;
}

class IntegerReadTest : public BindingTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntegerReadTest, TruncatesTowardZeroAndSaturates)
{
    Settings settings;
    const std::string value = GetParam().text;
    // The same text goes to the signed and the unsigned key, so one case checks both ranges. For
    // -7.9 the int becomes -7, while the unsigned stops at 0.
    ASSERT_TRUE(Load(settings, "<xml><obj A=" + value + " score=" + value + " /></xml>"));
    EXPECT_EQ(settings.count, GetParam().count);
    EXPECT_EQ(settings.score, GetParam().score);
}

// 3000000000 lies between the two upper limits: it is held at INT_MAX for count but fits score
// unchanged. The twenty-digit values pass both limits and end at the nearest one, without wrapping
// round.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerReadTest,
                         ::testing::Values(IntCase{"7.9", 7, 7u}, IntCase{"-7.9", -7, 0u}, IntCase{"-3.0000", -3, 0u},
                                           IntCase{"16777216", 16777216, 16777216u},
                                           IntCase{"3000000000", INT_MAX, 3000000000u},
                                           IntCase{"99999999999999999999", INT_MAX, UINT_MAX},
                                           IntCase{"-99999999999999999999", INT_MIN, 0u}));

// Fills a node directly, since the text nan in a file is refused as no number and would not reach
// the conversion. NaN compares false with everything, so it is not above one half and flag turns
// false although its default is true; the integers fall back to their defaults.
TEST_F(BindingTest, NaNReadsAsTheDefault)
{
    Settings settings;
    XMLNode element;
    element.SetFloat("A", NAN);
    element.SetFloat("score", NAN);
    element.SetFloat("flag", NAN);
    settings.ReadAll(&element);
    EXPECT_EQ(settings.count, -3);
    EXPECT_EQ(settings.score, 10u);
    EXPECT_FALSE(settings.flag);
}

// One flag attribute, the member's value before the load and the one expected after it. The value
// before matters because, unlike the other kinds, a bool whose key is absent keeps what it had and
// does not return to its default.
struct BoolCase {
    const char* attribute; // empty: the key is absent
    bool before;
    bool after;
};

void PrintTo(const BoolCase& c, std::ostream* out)
{
    *out << "'" << c.attribute << "' over " << c.before;
}

class BoolReadTest : public BindingTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(BoolReadTest, TrueAboveOneHalfAndAbsentKeepsTheValue)
{
    Settings settings;
    settings.flag = GetParam().before;
    ASSERT_TRUE(Load(settings, std::string("<xml><obj ") + GetParam().attribute + "/></xml>"));
    EXPECT_EQ(settings.flag, GetParam().after);
}

// The bound is strict: 0.6 gives true and 0.5 gives false. The quoted no and the empty attribute
// each run from true and from false, which shows that the old value stays and that no fixed
// default is put in.
INSTANTIATE_TEST_SUITE_P(Cases, BoolReadTest,
                         ::testing::Values(BoolCase{"flag=1.0000", false, true}, BoolCase{"flag=0.6", false, true},
                                           BoolCase{"flag=0.5", true, false}, BoolCase{"flag=0.0", true, false},
                                           BoolCase{"flag=\"1\"", false, true}, BoolCase{"flag=\"no\"", true, true},
                                           BoolCase{"flag=\"no\"", false, false}, BoolCase{"", true, true},
                                           BoolCase{"", false, false}));

// Hand-edited files quote numbers or leave names unquoted: each value reads
// as what it says, and a value that is no number keeps the default with a
// line that names the file and the key.
struct KindCase {
    // Placed as it stands inside the obj tag, so one case can set several keys and leave others
    // out.
    const char* attributes;
    float speed;
    int count;
    unsigned score;
    bool flag;
    const char* name;
    // Keys logged as no number, in key order.
    std::vector<std::string> refused;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.attributes;
}

class ValueKindTest : public BindingTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ValueKindTest, QuotedNumbersAreNumbersAndOtherValuesKeepTheDefault)
{
    const KindCase& c = GetParam();
    LogCapture log;
    Settings settings;
    // The default is true, so starting from false shows that a refused or absent flag keeps the
    // member's own value.
    settings.flag = false;
    ASSERT_TRUE(Load(settings, std::string("<xml><obj ") + c.attributes + " /></xml>"));
    EXPECT_FLOAT_EQ(settings.speed, c.speed);
    EXPECT_EQ(settings.count, c.count);
    EXPECT_EQ(settings.score, c.score);
    EXPECT_EQ(settings.flag, c.flag);
    EXPECT_EQ(settings.name, String(c.name));
    // Builds the messages expected for the refused keys, up to the quote that opens the bad value.
    // They must be listed in key order, because the log is compared as one string.
    std::string expected;
    for (const std::string& key : c.refused)
        expected += "XMLNode::GetDouble : '" + key + "' of 'obj' in '" + m_path + "' is no number: '";
    std::string logged;
    // Collects each GetDouble message from the log in the order written. The 15 is the length of
    // the closing phrase with its quote, so the piece ends just where the expected text does and
    // the refused value itself is not compared.
    for (size_t at = log.Text().find("XMLNode::GetDouble : "); at != std::string::npos;
         at = log.Text().find("XMLNode::GetDouble : ", at + 1)) {
        const size_t end = log.Text().find("is no number: '", at);
        ASSERT_NE(end, std::string::npos) << log.Text();
        logged += log.Text().substr(at, end + 15 - at);
    }
    EXPECT_EQ(logged, expected) << log.Text();
}

// The first case has an unquoted name=007, which must keep its zeros and stay a string. Blanks
// round a number and exponents are accepted, so 1e3 gives 1000. An empty value, trailing letters,
// hexadecimal and nan are refused, and each is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueKindTest,
    ::testing::Values(
        KindCase{"speed=\"4.5\" A=\"-12\" score=\"123456789\" flag=\"1\" name=007", 4.5f, -12, 123456789u, true, "007",
                 {}},
        KindCase{"speed=\" 3 \" A=\"7.9\" score=\"1e3\"", 3.0f, 7, 1000u, false, "x", {}},
        KindCase{"speed=\"fast\" A=\"many\" score=\"\" flag=\"yes\" name=\"Jo\"", 2.0f, -3, 10u, false, "Jo",
                 {"A", "flag", "score", "speed"}},
        KindCase{"A=\"12abc\" score=\"0x10\" speed=\"nan\"", 2.0f, -3, 10u, false, "x", {"A", "score", "speed"}}));

// Whole numbers are written exactly, where a float would turn 123456789
// into 123456792. Files written before, with that rounding, still read.
TEST_F(BindingTest, WholeNumbersSurviveSaveAndLoadExactly)
{
    struct Case {
        int count;
        unsigned score;
    };
    // The values are ones a float cannot hold exactly: 16777217 is 2^24 + 1, the first whole
    // number it has to round. The limits of both types are there as well.
    const Case cases[] = {{123456789, 123456789u}, {INT_MAX, UINT_MAX}, {INT_MIN, 16777217u}};
    for (const Case& c : cases) {
        Settings settings;
        settings.count = c.count;
        settings.score = c.score;
        const std::string text = Save(settings);
        // A fresh object starts at -3 and 10, so the values compared below can only have come from
        // the file.
        Settings read;
        ASSERT_TRUE(read.LoadFromFile(m_path.c_str()));
        EXPECT_EQ(read.count, c.count) << text;
        EXPECT_EQ(read.score, c.score) << text;
    }
    Settings old;
    // The rounded 123456792 is taken at its word and saved again unchanged. The file has no flag,
    // yet the new one does: the member still holds its default of true and every bound key is
    // written.
    ASSERT_TRUE(Load(old, "<xml>\n   <obj A=-3.0000  score=123456792.0000  speed=0.1000 />\n</xml>\n"));
    EXPECT_EQ(old.score, 123456792u);
    EXPECT_EQ(old.speed, 0.1f);
    EXPECT_EQ(Save(old), "<xml>\n"
                         "   <obj A=-3.0000  flag=1.0000  name=\"x\"  score=123456792.0000  speed=0.1000 />\n"
                         "</xml>\n");
}

TEST_F(BindingTest, QuotesAnglesAndAmpersandsSurviveSaveAndLoad)
{
    Settings settings;
    settings.name = "Jo \"the <best>\" & co";
    const std::string text = Save(settings);
    // Checks the escaped text itself, because a round trip alone would also pass if writer and
    // reader shared the same mistake.
    EXPECT_NE(text.find("name=\"Jo &quot;the &lt;best&gt;&quot; &amp; co\""), std::string::npos);
    Settings loaded;
    ASSERT_TRUE(loaded.LoadFromFile(m_path.c_str()));
    EXPECT_EQ(loaded.name, settings.name);
}

// Adding a property under a key already in use replaces the binder. The file's 6 then goes to
// other, and settings.speed keeps the 2.0 from its construction, since nothing is tied to it any
// more.
TEST_F(BindingTest, RebindingAKeyLeavesOnlyTheNewBinder)
{
    Settings settings;
    float other = 0.0f;
    settings.AddProperty("speed", std::make_unique<XMLFloatProperty>(&other, 4.0f));
    ASSERT_TRUE(Load(settings, "<xml><obj speed=6/></xml>"));
    EXPECT_EQ(other, 6.0f);
    EXPECT_EQ(settings.speed, 2.0f);
    // The closing tag is part of the search because speed sorts last among the keys. The 6.0000 is
    // read from other, not from the member the constructor bound.
    EXPECT_NE(Save(settings).find(" speed=6.0000 />"), std::string::npos);
}

TEST_F(BindingTest, NestedListsAndChildrenWrittenAfterTheAttributes)
{
    Scene scene;
    Track first;
    first.id = "a";
    Key key;
    key.t = 0.5f;
    // push_back stores a copy, so key can be changed and used again for the second entry. Adding
    // first to the scene copies the whole track in the same way, with the list inside it.
    first.keys.push_back(key);
    key.t = 1.25f;
    first.keys.push_back(key);
    scene.tracks.push_back(first);
    // A track with nothing set covers the empty forms: its id is still written as an empty string
    // and its list as a single empty keys element.
    scene.tracks.emplace_back();
    scene.settings.count = 4;

    const std::string expected = "<xml>\n"
                                 "   <scene gravity=9.5000 >\n"
                                 "      <tracks>\n"
                                 "         <track id=\"a\" >\n"
                                 "            <keys>\n"
                                 "               <key t=0.5000 />\n"
                                 "               <key t=1.2500 />\n"
                                 "            </keys>\n"
                                 "         </track>\n"
                                 "         <track id=\"\" >\n"
                                 "            <keys/>\n"
                                 "         </track>\n"
                                 "      </tracks>\n"
                                 "      <settings A=4.0000  flag=1.0000  name=\"x\"  score=10.0000  speed=2.0000 />\n"
                                 "   </scene>\n"
                                 "</xml>\n";
    EXPECT_EQ(Save(scene), expected);

    Scene loaded;
    ASSERT_TRUE(loaded.LoadFromFile(m_path.c_str()));
    ASSERT_EQ(loaded.tracks.size(), 2u);
    const Track& track = loaded.tracks.front();
    EXPECT_EQ(track.id, String("a"));
    ASSERT_EQ(track.keys.size(), 2u);
    EXPECT_EQ(track.keys[1].t, 1.25f);
    EXPECT_TRUE(loaded.tracks.back().keys.empty());
    EXPECT_EQ(loaded.settings.count, 4);
    // Saving the loaded scene must give the same text again, which also covers the values not
    // compared one by one above.
    EXPECT_EQ(Save(loaded), expected);
}

// The five old entries must go and not be added to. The note element and the loose word are passed
// over, and the key without t still counts as an item with the default 0.0, which makes three.
TEST_F(BindingTest, ListReadSkipsOtherChildrenAndRefills)
{
    Track track;
    track.keys.resize(5);
    ASSERT_TRUE(Load(track, "<xml><track><keys><key t=1/><note t=9/><key t=2/>word<key/></keys></track></xml>"));
    ASSERT_EQ(track.keys.size(), 3u);
    EXPECT_EQ(track.keys[0].t, 1.0f);
    EXPECT_EQ(track.keys[1].t, 2.0f);
    EXPECT_EQ(track.keys[2].t, 0.0f);
    // Without the list element the list is emptied.
    ASSERT_TRUE(Load(track, "<xml><track/></xml>"));
    EXPECT_TRUE(track.keys.empty());
}

// Copies a track that has a list, then empties the original. The copy must still save its 7.0,
// which would fail if its binder pointed at the original's vector.
TEST_F(BindingTest, CopiesKeepBoundValuesAndListElements)
{
    Track track;
    track.id = "t";
    track.keys.resize(3);
    track.keys[2].t = 7.0f;
    const Track copy(track);
    EXPECT_EQ(copy.id, String("t"));
    ASSERT_EQ(copy.keys.size(), 3u);
    EXPECT_EQ(copy.keys[2].t, 7.0f);
    // The copy's bindings are its own.
    track.keys.clear();
    EXPECT_NE(Save(copy).find("<key t=7.0000 />"), std::string::npos);
}

// An item whose copy takes the values before it binds, so a copy holds the
// defaults: loading must not depend on copying items.
class CopiesBeforeBinding : public XMLSerializable {
public:
    CopiesBeforeBinding() : XMLSerializable("item") { AddInt("v", &v, -1); }
    // AddInt stores the default in v after the initializer has copied it, so copying an item with
    // v = 2 gives one with v = -1.
    CopiesBeforeBinding(const CopiesBeforeBinding& other) : XMLSerializable(other), v(other.v) { AddInt("v", &v, -1); }
    int v;
};

// Any copy made after an item was read would turn its value into -1. Finding 1, 2 and 3 therefore
// shows that the items were already in their final place in the vector when they were filled.
TEST_F(BindingTest, ListItemsAreReadWhereTheyLie)
{
    class Holder : public XMLSerializable {
    public:
        Holder() : XMLSerializable("h")
        {
            AddProperty("items", std::make_unique<XMLObjectList<CopiesBeforeBinding>>(&items, "item"));
        }
        std::vector<CopiesBeforeBinding> items;
    } holder;
    ASSERT_TRUE(Load(holder, "<xml><h><items><item v=1/><item v=2/><item v=3/></items></h></xml>"));
    ASSERT_EQ(holder.items.size(), 3u);
    EXPECT_EQ(holder.items[0].v, 1);
    EXPECT_EQ(holder.items[1].v, 2);
    EXPECT_EQ(holder.items[2].v, 3);
}

// The opposite rule to AddProperty: a second child under the same key is ignored. The 12 reaches
// the scene's own settings, and other keeps its default of -3.
TEST_F(BindingTest, FirstChildBindingOfAKeyStays)
{
    Scene scene;
    Settings other;
    scene.AddChild("settings", &other);
    ASSERT_TRUE(Load(scene, "<xml><scene><settings A=12/></scene></xml>"));
    EXPECT_EQ(scene.settings.count, 12);
    EXPECT_EQ(other.count, -3);
}

TEST_F(BindingTest, RootWithoutTheTagLoadsDefaults)
{
    Settings settings;
    settings.speed = 8.0f;
    EXPECT_TRUE(Load(settings, "<anything><other speed=3/></anything>"));
    EXPECT_EQ(settings.speed, 8.0f);
    XMLNode root;
    EXPECT_FALSE(settings.Load("obj", &root));
}

// LoadFromFile gives false for both failures, and only LoadFromFileChecked tells them apart. In
// neither case may a member change, not even to its default. SaveToOwnFile also fails after
// nothing but failed loads.
TEST_F(BindingTest, MissingAndUnparsableFilesFailAndLeaveTheObject)
{
    Settings settings;
    settings.speed = 8.0f;
    EXPECT_FALSE(settings.LoadFromFile((m_folder / "absent.xml").c_str()));
    EXPECT_EQ(settings.LoadFromFileChecked((m_folder / "absent.xml").c_str()),
              XMLSerializable::LoadResult::MISSING);
    WriteWholeFile(m_path, "<xml><obj speed=1");
    EXPECT_FALSE(settings.LoadFromFile(m_path.c_str()));
    EXPECT_EQ(settings.LoadFromFileChecked(m_path.c_str()), XMLSerializable::LoadResult::UNPARSABLE);
    EXPECT_EQ(settings.speed, 8.0f);
    EXPECT_FALSE(settings.SaveToOwnFile());
}

TEST(UserFileTest, UnparsableFileIsSetAsideBeforeDefaultsAreSaved)
{
    TempFolder user(true);
    LogCapture log;
    const std::string path = user / "Kestrine/Vorlix/data/model.xml";
    WriteWholeFile(path, "<xml><obj name=\"damaged");

    Settings settings;
    EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::UNPARSABLE);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ReadWholeFile(path + ".bad"), "<xml><obj name=\"damaged");
    EXPECT_TRUE(log.Contains("SetAsideBadFile : '" + path + "' could not be read and was kept as '" +
                             path + ".bad'"));

    // This stands for the save that follows a failed load. The damaged text has already been moved
    // away, so the save cannot overwrite it, and the later good load must leave the .bad copy
    // alone.
    ASSERT_TRUE(settings.SaveToFile(path.c_str()));
    EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::LOADED);
    EXPECT_EQ(ReadWholeFile(path + ".bad"), "<xml><obj name=\"damaged");

    const std::string absent = user / "Kestrine/Vorlix/data/highscore.score";
    // A missing file is an ordinary result, so nothing is set aside and no .bad file may appear.
    EXPECT_EQ(settings.LoadUserFile(absent.c_str()), XMLSerializable::LoadResult::MISSING);
    EXPECT_FALSE(FileExists(absent + ".bad"));
}

// A second and third damaged file do not replace the copy of the first.
TEST(UserFileTest, EverySetAsideCopyIsKept)
{
    TempFolder user(true);
    LogCapture log;
    const std::string path = user / "Kestrine/Vorlix/data/model.xml";
    // The first copy has no number and the following ones count from 2.
    const std::string copies[] = {path + ".bad", path + ".bad.2", path + ".bad.3"};
    for (int i = 0; i < 3; ++i) {
        // The number in the text tells the three files apart, so the loop at the end can show that
        // each copy holds its own content and none was overwritten.
        WriteWholeFile(path, "<xml><obj name=\"damaged " + std::to_string(i));
        Settings settings;
        EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::UNPARSABLE);
        EXPECT_TRUE(log.Contains("SetAsideBadFile : '" + path +
                                 "' could not be read and was kept as '" + copies[i] + "'"));
    }
    EXPECT_FALSE(FileExists(path));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadWholeFile(copies[i]), "<xml><obj name=\"damaged " + std::to_string(i));
}

// A valid file far beyond what the program writes would take many times its
// size to parse: it is set aside unread.
TEST(UserFileTest, OversizedFileIsSetAsideUnparsed)
{
    TempFolder user(true);
    LogCapture log;
    const std::string path = user / "Kestrine/Vorlix/data/model.xml";
    std::string text = "<xml><obj name=\"big\" /><pad>";
    // Stops at the first length above the limit, so the file is too large by less than one added
    // line.
    while (text.size() <= size_t(XMLSerializable::MaxUserFileSize))
        text += "<p n=\"player\" level=1 />\n";
    text += "</pad></xml>";
    WriteWholeFile(path, text);

    Settings settings;
    EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::UNPARSABLE);
    // The name big stands at the very start of the file, so finding the default x shows that not
    // even the first element was taken in.
    EXPECT_EQ(settings.name, String("x"));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), text.size());
    EXPECT_TRUE(log.Contains("XMLSerializable::LoadUserFile : '" + path + "' holds " + std::to_string(text.size()) +
                             " bytes, more than the 4194304 a per-user file may; it is not read"))
        << log.Text();

    // At the bound itself the file is read.
    std::string bound = "<xml><obj name=\"small\" /></xml>";
    // Pads with blanks after the closing tag, which leaves the XML valid, to exactly 4194304
    // bytes. The limit is inclusive: only a file larger than this is refused.
    bound.resize(size_t(XMLSerializable::MaxUserFileSize), ' ');
    WriteWholeFile(path, bound);
    EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::LOADED);
    EXPECT_EQ(settings.name, String("small"));
}

TEST(UserFileTest, FileThatCannotBeReadIsSetAsideToo)
{
    TempFolder user(true);
    LogCapture log;
    // Larger than any file the system reads: there, but not readable. Sparse,
    // so it takes no room.
    const std::string path = user / "Kestrine/Vorlix/data/ViewSettings.xml";
    WriteWholeFile(path, "<xml/>");
    std::filesystem::resize_file(path, (1ull << 30) + 1);

    Settings settings;
    EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::UNPARSABLE);
    EXPECT_FALSE(FileExists(path));
    // The length must be unchanged, which shows that the file itself was kept under the new name
    // and not an empty or shortened one.
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), (1ull << 30) + 1);
    EXPECT_TRUE(log.Contains("SetAsideBadFile : '" + path + "'"));
}

// Something other than a file in a per-user file's place would hide the
// player's data and make every save fail: it is set aside unopened (a pipe
// would wait for a writer forever) and the defaults take its place.
TEST(UserFileTest, WhatIsNoRegularFileIsSetAsideUnopened)
{
    // Something that can take the place of a file: make creates it at the given path and reports
    // success, and kind is the type that must turn up under the .bad name. The folder gets an
    // entry inside, so setting aside has to work on one that is not empty.
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;
        std::filesystem::file_type kind;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { return std::filesystem::create_directories(p + "/inside"); },
         std::filesystem::file_type::directory},
        {"a pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         std::filesystem::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder user(true);
        LogCapture log;
        const std::string path = user / "Kestrine/Vorlix/data/model.xml";
        // The parent folders must exist first, since mkfifo does not create them.
        std::filesystem::create_directories(user / "Kestrine/Vorlix/data");
        ASSERT_TRUE(c.make(path));

        Settings settings;
        settings.name = "before";
        EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::UNPARSABLE);
        EXPECT_EQ(settings.name, String("before"));
        EXPECT_TRUE(log.Contains("XMLSerializable::LoadUserFile : '" + path + "' is not a regular file; it is not read"))
            << log.Text();
        EXPECT_TRUE(log.Contains("SetAsideBadFile : '" + path + "' could not be read and was kept as '" + path + ".bad'"));
        // Asks only for the type, without opening anything: opening the pipe here would block the
        // test. The next line checks the link status, so even a dangling link left at the path
        // would be noticed.
        EXPECT_EQ(std::filesystem::symlink_status(path + ".bad").type(), c.kind);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        // The save at the end now has the place to itself.
        ASSERT_TRUE(settings.SaveToFile(path.c_str()));
        EXPECT_EQ(settings.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::LOADED);
        EXPECT_EQ(settings.name, String("before"));
    }
}

// A value of a player's file that holds a NUL character is refused: a list
// item it lies in (at any depth) is dropped, any other value keeps its
// default; each refusal is logged with the file, and nothing of it is saved
// back. Other values of the file are read as they are.
TEST(UserFileTest, ValuesWithANulCharacterAreRefused)
{
    TempFolder user(true);
    LogCapture log;
    const std::string path = user / "Kestrine/Vorlix/data/model.xml";
    // Built by count, because a string made from a literal would end at the NUL. Joined in as a
    // std::string, the character reaches the file.
    const std::string nul(1, '\0');
    // The first track has the NUL in its own id, the third in an attribute of a key two levels
    // down that is not even bound; both tracks must go whole. In settings only the name is
    // refused, and speed=4 beside it is still read.
    WriteWholeFile(path, "<xml><scene gravity=3 >\n<tracks>\n"
                         "<track id=\"a" + nul + "b\" ><keys><key t=1 /></keys></track>\n"
                         "<track id=\"kept\" ><keys><key t=2 /></keys></track>\n"
                         "<track id=\"deep\" ><keys><key t=3 note=\"" + nul + "\" /></keys></track>\n"
                         "</tracks>\n<settings name=\"n" + nul + "\" speed=4 />\n</scene></xml>");

    Scene scene;
    EXPECT_EQ(scene.LoadUserFile(path.c_str()), XMLSerializable::LoadResult::LOADED);
    ASSERT_EQ(scene.tracks.size(), 1u);
    EXPECT_EQ(scene.tracks.front().id, String("kept"));
    ASSERT_EQ(scene.tracks.front().keys.size(), 1u);
    EXPECT_EQ(scene.tracks.front().keys[0].t, 2.0f);
    EXPECT_EQ(scene.gravity, 3.0f);
    EXPECT_EQ(scene.settings.name, String("x"));
    EXPECT_EQ(scene.settings.speed, 4.0f);
    // Compares the entire log, so an extra or missing message fails too. The two dropped tracks
    // give identical lines, and the refused name follows them.
    EXPECT_EQ(log.Text(), "XMLSerializable::LoadUserFile : An entry 'track' of 'tracks' in '" + path +
                              "' holds a NUL character and is dropped\r\n"
                              "XMLSerializable::LoadUserFile : An entry 'track' of 'tracks' in '" + path +
                              "' holds a NUL character and is dropped\r\n"
                              "XMLSerializable::LoadUserFile : 'name' of 'settings' in '" + path +
                              "' holds a NUL character; the default is kept\r\n");
    EXPECT_FALSE(FileExists(path + ".bad"));
    ASSERT_TRUE(scene.SaveToFile(path.c_str()));
    EXPECT_EQ(ReadWholeFile(path).find('\0'), std::string::npos);

    // A file that is no player's keeps what it holds, for its own reader to
    // judge.
    Scene data;
    WriteWholeFile((user / "level.xml"), "<xml><scene><settings name=\"n" + nul + "\" /></scene></xml>");
    ASSERT_TRUE(data.LoadFromFile((user / "level.xml").c_str()));
    // Plain LoadFromFile applies no such check. The comparison uses std::string, which counts its
    // length and so includes the NUL at the end.
    EXPECT_EQ(data.settings.name.Std(), "n" + nul);
}

} // namespace
