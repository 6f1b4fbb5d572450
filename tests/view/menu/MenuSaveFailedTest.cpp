// A save the disk refuses, told on the screen as the start tells of a folder
// that cannot be written.
#include "MenuFixture.h"
#include "core/Directories.h"
#include "view/menu/ConfirmDialog.h"
#include "view/menu/ProfileNameDialog.h"

#include <filesystem>
#include <string>

namespace {

class MenuSaveFailedTest : public MenuFixture {
protected:
    // A folder where the file goes refuses it, root too.
    static void Refuse(const std::string& file)
    {
        std::filesystem::remove(file);
        std::filesystem::create_directories(file);
    }
    static void Allow(const std::string& file) { std::filesystem::remove_all(file); }

    std::string NoticeText(const char* name) const
    {
        ConfirmDialog* notice = m_menu->GetSaveFailedNotice();
        const auto* widget = notice ? dynamic_cast<const TextWidget*>(notice->FindByName(name)) : nullptr;
        return widget ? widget->text.Std() : std::string("<none>");
    }
    // Pixels other than the cleared black.
    static int Lit()
    {
        int lit = 0;
        for (const gl_pixels::Rgba& p : ReadAll800())
            lit += p[0] || p[1] || p[2];
        return lit;
    }
};

// At a first start the name is given and the profile's save fails: the
// player, greeted, is told at once which file was not kept and why, with Ok
// alone, the main screen waiting hidden under it. Saves of it that fail
// again say nothing more; one after a save that succeeded is told again.
TEST_F(MenuSaveFailedTest, AProfileSaveThatFailsIsToldWithTheFileAndTheReasonOnce)
{
    AddLevels(1);
    const std::string profiles = Model::FilePath().Std();
    ASSERT_TRUE(Build());
    Frame();
    ASSERT_NE(m_menu->GetNameDialog(), nullptr);
    Refuse(profiles);
    for (SDL_Scancode key : {SDL_SCANCODE_T, SDL_SCANCODE_E, SDL_SCANCODE_S, SDL_SCANCODE_S, SDL_SCANCODE_RETURN}) {
        Tap(key);
        Frame();
        Frame();
    }
    ASSERT_EQ(m_model->profiles.size(), 1u);
    EXPECT_EQ(Text("ubermain.playerName"), "Welcome tess");
    ConfirmDialog* notice = m_menu->GetSaveFailedNotice();
    ASSERT_NE(notice, nullptr) << LogText();
    EXPECT_TRUE(notice->IsActive());
    EXPECT_TRUE(m_menu->GetWindows().IsModal());
    EXPECT_EQ(NoticeText("confirmDialog.heading"), "Not saved: Is a directory");
    EXPECT_EQ(NoticeText("confirmDialog.text"), "This file could not be written:");
    EXPECT_EQ(NoticeText("confirmDialog.name"), profiles);
    EXPECT_EQ(notice->FindByName("confirmDialog.buttons.cancel"), nullptr);
    EXPECT_FALSE(Shown("uberMain"));
    EXPECT_NE(LogText().find("Model::AddProfile : Unable to save " + profiles), std::string::npos) << LogText();

    Tap(SDL_SCANCODE_RETURN);
    Frame();
    Frame();
    EXPECT_EQ(m_menu->GetSaveFailedNotice(), nullptr);
    EXPECT_TRUE(Shown("uberMain"));
    EXPECT_FALSE(m_menu->GetWindows().IsModal());

    m_model->RenameProfile(&m_model->profiles.front(), "Ruth");
    Frame();
    EXPECT_EQ(m_menu->GetSaveFailedNotice(), nullptr) << "told once while it keeps failing";

    Allow(profiles);
    m_model->RenameProfile(&m_model->profiles.front(), "Uma");
    Frame();
    EXPECT_EQ(m_menu->GetSaveFailedNotice(), nullptr) << "saved";
    Refuse(profiles);
    m_model->RenameProfile(&m_model->profiles.front(), "Vera");
    Frame();
    ASSERT_NE(m_menu->GetSaveFailedNotice(), nullptr) << "a new failure after a success";
    EXPECT_EQ(NoticeText("confirmDialog.name"), profiles);
    Allow(profiles);
}

// Over a dialog of the menu (the player list, modal) the notice goes on
// top; closed, the dialog is back as it was, still the modal one.
TEST_F(MenuSaveFailedTest, TheNoticeOverTheProfileListGivesItBackModal)
{
    AddLevels(1);
    AddProfile("Tess", 0);
    const std::string profiles = Model::FilePath().Std();
    ASSERT_TRUE(Build());
    Frame();
    m_menu->OpenProfileHandler();
    Frame();
    ASSERT_TRUE(Shown("profileHandler"));
    Refuse(profiles);
    m_model->AddProfile("Uma");
    Frame();
    ASSERT_NE(m_menu->GetSaveFailedNotice(), nullptr);
    EXPECT_FALSE(Shown("profileHandler"));
    Tap(SDL_SCANCODE_RETURN);
    Frame();
    Frame();
    EXPECT_EQ(m_menu->GetSaveFailedNotice(), nullptr);
    EXPECT_TRUE(Shown("profileHandler"));
    EXPECT_TRUE(m_menu->GetWindows().IsModal());
    EXPECT_FALSE(Shown("uberMain"));
    Allow(profiles);
}

// With the menu closed over a game, a failed save (a high score entered as
// the game ends) is drawn alone over it, takes none of the game's keys or
// clicks and goes by itself; the menu's screens under it come back.
TEST_F(MenuSaveFailedTest, OverAGameTheNoticeShowsWithoutTakingInputAndGoesByItself)
{
    AddLevels(1);
    AddProfile("Tess", 0);
    const std::string scores = (GetUserFilesFolder() + "data/highscore.score").Std();
    ASSERT_TRUE(Build());
    Frame();
    m_reopen = false;
    m_menu->Set(0);
    Frame();
    EXPECT_EQ(Lit(), 0) << "a closed menu draws nothing";
    Refuse(scores);
    m_model->EnterHighScore(500);
    Frame();
    ASSERT_NE(m_menu->GetSaveFailedNotice(), nullptr);
    EXPECT_EQ(NoticeText("confirmDialog.name"), scores);
    EXPECT_EQ(m_menu->GetSaveFailedNotice()->FindByName("confirmDialog.buttons.ok"), nullptr) << "no button to press";
    EXPECT_EQ(m_menu->HandleInput(7, *m_input), 7) << "the game keeps its input";
    Frame();
    EXPECT_GT(Lit(), 0) << "drawn over the game";
    // The menu opened over it makes it the dialog it answers with Ok;
    // closed again, it is the band once more.
    m_menu->Set(7);
    Frame();
    const Widget* ok = m_menu->GetSaveFailedNotice()->FindByName("confirmDialog.buttons.ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsActive() && ok->IsVisible());
    m_menu->Set(0);
    Frame();
    ASSERT_NE(m_menu->GetSaveFailedNotice(), nullptr);
    EXPECT_EQ(m_menu->GetSaveFailedNotice()->FindByName("confirmDialog.buttons.ok"), nullptr);
    Tap(SDL_SCANCODE_RETURN);
    Frame();
    Frame();
    ASSERT_NE(m_menu->GetSaveFailedNotice(), nullptr) << "Return was the game's";
    const int frames = int(Menu::kNoticeOverPlaySeconds / 0.5f);
    for (int i = 0; i < frames && m_menu->GetSaveFailedNotice(); ++i)
        Frame(0.5f);
    EXPECT_EQ(m_menu->GetSaveFailedNotice(), nullptr);
    Frame();
    EXPECT_EQ(Lit(), 0);
    m_menu->Set(7);
    Frame();
    EXPECT_TRUE(Shown("uberMain")) << "the screen under it is back";
    Allow(scores);
}

} // namespace
