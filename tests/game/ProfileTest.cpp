/*
 * Checks that a profile keeps its name, level and tag when built, copied and assigned, and that a
 * list of profiles survives being saved as XML and read back. The file test saves one ProfileFile,
 * compares the whole text, then loads it into a second one.
 */
#include "game/Profile.h"

#include "core/XMLObjectList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;

namespace {

// The profile file's form: a "Model" element binding its profile list under
// "profiles", as the game model keeps it.
class ProfileFile : public XMLSerializable {
public:
    ProfileFile() : XMLSerializable("Model")
    {
        // The list is bound by address, so saving reads this object's profiles and loading fills
        // them.
        AddProperty("profiles", std::make_unique<XMLObjectList<Profile, std::list<Profile>>>(&profiles, "profile"));
    }
    std::list<Profile> profiles;
};

TEST(Profile, ConstructorsAndCopies)
{
    const Profile empty;
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.level, 0);
    EXPECT_EQ(empty.GetTag(), "profile");

    Profile named("Alpha");
    EXPECT_EQ(named.name, "Alpha");
    EXPECT_EQ(named.level, 0);
    named.level = 4;

    const Profile copy(named);
    EXPECT_EQ(copy.name, "Alpha");
    EXPECT_EQ(copy.level, 4);
    EXPECT_EQ(copy.GetTag(), "profile");

    Profile assigned;
    assigned = named;
    EXPECT_EQ(assigned.name, "Alpha");
    EXPECT_EQ(assigned.level, 4);
}

TEST(Profile, FileFormKeepsOrderAndAwkwardNames)
{
    TempFolder user(true);
    const std::string path = user / "Kestrine/Vorlix/data/model.xml";
    ProfileFile file;
    Profile alpha("Alpha");
    alpha.level = 3;
    file.profiles.push_back(alpha);
    // Holds the quote, both angle brackets and the ampersand, which must be escaped inside an
    // attribute.
    file.profiles.push_back(Profile("B \"the\" <best> & co"));
    ASSERT_TRUE(file.SaveToFile(path.c_str()));
    // The level is compared to 0 and 3 as a whole number elsewhere, but the file form has four
    // decimals.
    EXPECT_EQ(ReadWholeFile(path), "<xml>\n"
                                   "   <Model>\n"
                                   "      <profiles>\n"
                                   "         <profile level=3.0000  name=\"Alpha\" />\n"
                                   "         <profile level=0.0000  name=\"B &quot;the&quot; &lt;best&gt; &amp; co\" />\n"
                                   "      </profiles>\n"
                                   "   </Model>\n"
                                   "</xml>\n");

    // A new object starts with an empty list, so what it holds afterwards came from the file.
    ProfileFile loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    // Stops here on a wrong count, because front and back are undefined on an empty list.
    ASSERT_EQ(loaded.profiles.size(), 2u);
    EXPECT_EQ(loaded.profiles.front().name, "Alpha");
    EXPECT_EQ(loaded.profiles.front().level, 3);
    EXPECT_EQ(loaded.profiles.back().name, "B \"the\" <best> & co");
    EXPECT_EQ(loaded.profiles.back().level, 0);
}

} // namespace
