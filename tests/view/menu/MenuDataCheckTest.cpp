// The shipped menu data loaded the way the game loads it: the drawer with
// its gfx file, every sprite shader and sound it names, the logo, the level
// pieces, and the whole menu built over it, in which every button, text and
// check box finds its entry.
#include "MenuFixture.h"
#include "gui/CheckBox.h"
#include "gui/TextInput.h"
#include "gui/WidgetContainer.h"
#include "render/Shader.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"
#include "view/menu/BonusHelpScreen.h"
#include "view/menu/MenuDrawer.h"
#include "view/menu/ProfileHandler.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

class MenuDataCheck : public MenuFixture {
protected:
    bool LoggedFailure() const
    {
        const std::string log = LogText();
        for (const char* bad : {"Could not", "could not", "is not", "Error", "error :", "Cannot", "cannot", "failed"})
            if (log.find(bad) != std::string::npos)
                return true;
        return false;
    }
    // Every widget below the root, the root first.
    static void Walk(Widget& root, std::vector<Widget*>& out)
    {
        out.push_back(&root);
        if (auto* container = dynamic_cast<WidgetContainer*>(&root))
            for (Widget* child : container->GetChildren())
                Walk(*child, out);
    }
};

TEST_F(MenuDataCheck, TheMenuDrawerLoadsItsShippedFilesAndSkinsEveryMenuWidget)
{
    std::unique_ptr<MenuDrawer> drawer(MenuDrawer::Create(nullptr));
    ASSERT_NE(drawer, nullptr) << LogText();
    EXPECT_FALSE(LoggedFailure()) << LogText();
    auto checkSprite = [](const GuiSprite& sprite, const String& name) {
        EXPECT_EQ(sprite.shader.empty(), sprite.GetShader() == nullptr) << name.c_str() << " " << sprite.shader.c_str();
    };
    for (const WidgetGfx& e : drawer->WidgetGfxList())
        checkSprite(e.baseSprite, e.widgetName);
    for (const ButtonGfx& e : drawer->ButtonGfxList()) {
        for (const GuiSprite* s : {&e.baseSprite, &e.focusSprite, &e.activeSprite})
            checkSprite(*s, e.widgetName);
        for (const SoundBuffers* sound : {&e.focusSound, &e.activeSound})
            for (const SoundBuffer& buffer : sound->GetEntries())
                EXPECT_TRUE(std::filesystem::exists(buffer.GetFile().c_str())) << buffer.GetFile().c_str();
    }
    for (const CheckboxGfx& e : drawer->CheckboxGfxList()) {
        checkSprite(e.baseSprite, e.widgetName);
        checkSprite(e.checkSprite, e.widgetName);
    }
    for (const TextGfx& e : drawer->TextGfxList())
        checkSprite(e.baseSprite, e.widgetName);
    // The level pieces are loaded quietly; they must be there all the same.
    for (const char* shader : {"data/gui/levels.shader", "data/gui/slider/slider_trac_vertical.params",
                               "data/gui/levelwidget/frame.shader", "data/gui/levelwidget/lock.shader"})
        EXPECT_NE(Shader::Load(shader), nullptr) << shader;
    drawer.reset();

    // The whole menu over the shipped files.
    AddLevels(6);
    AddProfile("Tess", 2);
    ASSERT_TRUE(Build());
    MenuDrawer& menuDrawer = *m_menu->GetDrawer();
    const size_t buttons = menuDrawer.ButtonGfxList().size();
    const size_t texts = menuDrawer.TextGfxList().size();
    const size_t boxes = menuDrawer.CheckboxGfxList().size();
    std::vector<Widget*> widgets;
    for (Widget* window : m_menu->GetWindows().GetWindows())
        Walk(*window, widgets);
    Walk(*m_menu->GetProfileHandler(), widgets);
    std::set<std::string> missing;
    for (Widget* w : widgets) {
        const bool leaf = dynamic_cast<Button*>(w) || dynamic_cast<TextWidget*>(w) || dynamic_cast<CheckBox*>(w) ||
                          dynamic_cast<TextInput*>(w);
        if (leaf && w->gfxIndex < 0)
            missing.insert(w->GetName().c_str());
    }
    EXPECT_TRUE(missing.empty()) << "no entry for " << *missing.begin();
    EXPECT_EQ(menuDrawer.ButtonGfxList().size(), buttons);
    EXPECT_EQ(menuDrawer.TextGfxList().size(), texts);
    EXPECT_EQ(menuDrawer.CheckboxGfxList().size(), boxes);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(LoggedFailure()) << LogText();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A tile whose model is missing shows an empty preview without a word, so
// the check names each file: every bonus shows the model the theme gives
// its item.
TEST_F(MenuDataCheck, EveryBonusTileShowsAShippedItemModel)
{
    BonusHelpScreen screen;
    ASSERT_FALSE(screen.GetEntries().empty()) << LogText();
    for (const BonusHelpEntry& entry : screen.GetEntries()) {
        const String& file = entry.hifile.GetFile();
        EXPECT_EQ(file.Std().rfind("data/models/items/item_", 0), 0u) << file.c_str();
        std::unique_ptr<SceneNode> model(LoadHierarchy(file));
        EXPECT_NE(model, nullptr) << file.c_str();
    }
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

// In play the right button only opens the menu (PlayControls): a bonus's
// help that tells the player to use it for the bonus sends them to the menu.
TEST_F(MenuDataCheck, NoBonusHelpNamesTheRightButtonForItsControl)
{
    BonusHelpScreen screen;
    ASSERT_FALSE(screen.GetEntries().empty()) << LogText();
    for (const BonusHelpEntry& entry : screen.GetEntries())
        for (const String* line : {&entry.text2, &entry.text3}) {
            std::string text = line->Std();
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            EXPECT_EQ(text.find("right button"), std::string::npos) << entry.text1.Std() << ": " << line->Std();
            EXPECT_EQ(text.find("right mouse"), std::string::npos) << entry.text1.Std() << ": " << line->Std();
        }
}

} // namespace
