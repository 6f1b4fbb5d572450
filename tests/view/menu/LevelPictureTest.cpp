/*
 * Paints one level's picture from a small set of files written for the test and checks which files
 * that opens. The level list leads to a level and a game, the game to a theme, and the theme to
 * three model files, of which two lie outside the data. OpenedNames records the names opened while
 * painting, and the log must then hold a refusal for each kind of outside name.
 */
#include "view/menu/LevelPicture.h"

#include "core/Log.h"
#include "game/LevelList.h"
#include "support/OpenedNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

using testing_support::OpenedNames;

// A level whose theme, a per-user copy, names models and shaders out of
// the data beside one of its own: the picture reads only the data names.
TEST(LevelPictureTest, ModelsAndShadersOfTheThemeNamedOutOfTheDataAreNeverRead)
{
    TempFolder user(true);
    TempFolder outside;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(user.Path());
    Log::Create((user / "Vorlix.log").c_str());

    const std::string shader = outside / "red.shader";
    const std::string model = outside / "red.hi";
    WriteWholeFile(shader, "SHADER_BEGIN SetStaticColor 255 0 0 255 SHADER_END");
    WriteWholeFile(model, "NODE_BEGIN TYPE Model FILE x.ms3d SHADER " + shader + "\nNODE_END");
    // This model may be read, but it names the outside shader, so the shader's name has to be
    // checked as well as the model's.
    WriteWholeFile(user / "data/models/own.hi", "NODE_BEGIN TYPE Model FILE x.ms3d SHADER " + shader + "\nNODE_END");
    // The theme names the outside model twice, by its full path and by a path climbing out with
    // "../", and then the model within the data.
    WriteWholeFile(user / "Kestrine/Vorlix/data/themes/mine.xml",
                   "<xml><theme><visuals brickTypeId=0><models><file file=\"" + model +
                       "\" /><file file=\"../" + std::filesystem::path(outside.Path()).filename().string() +
                       "/red.hi\" /><file file=\"data/models/own.hi\" /></models></visuals></theme></xml>");
    WriteWholeFile(user / "data/plain.game", "<xml>\n<game theme=\"data/themes/mine.xml\">\n<brick_types>\n"
                                             "<brick name=\"plain\" width=2 height=1 depth=1 hp=3 />\n"
                                             "</brick_types>\n</game>\n</xml>\n");
    WriteWholeFile(user / "data/levels/one.lvl", "<xml>\n<level height=75>\n<bricks>\n"
                                                 "<brick type=0 x=30 y=50 z=0 r00=1 r11=1 r22=1 group=0 />\n"
                                                 "</bricks>\n</level>\n</xml>\n");
    WriteWholeFile(user / "data/Levels.xml", "<xml>\n<level_list>\n<levels>\n<level name=\"data/levels/one.lvl\" "
                                             "game=\"data/plain.game\" pack=\"\" />\n</levels>\n</level_list>\n</xml>\n");
    LevelList list;
    ASSERT_TRUE(list.Load("data/Levels.xml"));
    {
        // Recording starts after the files are written and the list is loaded, so those accesses
        // do not count.
        const OpenedNames opened;
        LevelPicture picture;
        EXPECT_TRUE(picture.Paint(list, "data/levels/one.lvl")) << ReadWholeFile(user / "Vorlix.log");
        // Only the theme names this model, so its opening proves that the theme was read and the
        // checks below are not passing on an empty run.
        EXPECT_TRUE(opened.Opened("data/models/own.hi"));
        EXPECT_FALSE(opened.Opened(model));
        EXPECT_FALSE(opened.Opened(shader));
        // Catches the outside files under any spelling, such as the "../" one, which the exact
        // names above would miss.
        for (const std::string& name : opened.names)
            EXPECT_EQ(name.find("red."), std::string::npos) << name;
    }
    const std::string log = ReadWholeFile(user / "Vorlix.log");
    EXPECT_NE(log.find("LevelPicture::Paint : Refused file name '" + model + "'"), std::string::npos) << log;
    EXPECT_NE(log.find("LevelPicture::Paint : Refused file name '" + shader + "'"), std::string::npos) << log;
    // Only the start is compared, as the rest holds the scratch folder's name.
    EXPECT_NE(log.find("LevelPicture::Paint : Refused file name '../"), std::string::npos) << log;
    std::filesystem::current_path(previous);
}

} // namespace
