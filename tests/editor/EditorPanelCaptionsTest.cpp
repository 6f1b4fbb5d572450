// The editor's panels at every window size the options offer, in a real
// window with the editor's own drawer and font: every caption fits the
// widget that shows it, and every widget lies inside the panel around it.
#include "EditorWindowFixture.h"
#include "editor/AnimationView.h"
#include "editor/BrickView.h"
#include "editor/EditorGuiDrawer.h"
#include "editor/QalEdit.h"
#include "core/Quaternion.h"
#include "game/Animation.h"
#include "game/Game.h"
#include "gui/Button.h"
#include "gui/GridWidget.h"
#include "gui/FakeInputDevices.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "render/RenderList.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct WindowSize {
    int width, height;
};

class EditorPanelCaptions : public EditorWindowFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    EditorPanelCaptions() : EditorWindowFixture(GetParam().width, GetParam().height, "data/levels/level01.lvl") {}

    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenEditor();
        if (HasFatalFailure())
            return;
        m_font = &static_cast<EditorGuiDrawer*>(m_editor->GetDrawer())->Text();
    }

    void Frame(float dt = 0.05f) { RunFrame(dt); }
    // A left click in the middle of the widget, then a frame in which the
    // view acts on it.
    void Click(Widget* w)
    {
        ASSERT_NE(w, nullptr);
        const float x = float(w->GetAbsoluteX()) + float(w->width) * 0.5f;
        const float y = float(w->GetAbsoluteY()) + float(w->height) * 0.5f;
        m_devices.cursor = Vector2(x / float(GetParam().width), y / float(GetParam().height));
        // Frames long enough apart that no click counts as a double click.
        FakeInputDevices::Button(m_devices, true);
        Frame(0.25f);
        FakeInputDevices::Button(m_devices, false);
        Frame(0.25f);
        Frame(0.25f);
    }

    // Every button's caption and every text's line under `root` that does
    // not show whole, one line each: its height beyond the widget's, or its
    // width, placed by the widget's alignment, beyond the part of the widget
    // that the containers above it show.
    std::string Faults(Widget& root, const std::vector<std::string>& passed = {}) const
    {
        std::ostringstream faults;
        Walk(root, passed, faults);
        return faults.str();
    }

    // What a button or a text shows, empty for other widgets.
    static std::string Caption(const Widget& w)
    {
        if (auto* button = dynamic_cast<const Button*>(&w))
            return button->caption.Std();
        if (auto* text = dynamic_cast<const TextWidget*>(&w))
            return text->text.Std();
        return "";
    }

    TextObject* m_font = nullptr;

private:
    void Walk(Widget& w, const std::vector<std::string>& passed, std::ostringstream& faults) const
    {
        const std::string name = w.GetName().Std();
        // A list's grip is a sign, not a caption: it keeps its size in short lists.
        const std::string gripName = ".elevator.indicator";
        const bool grip = name.size() >= gripName.size() &&
                          name.compare(name.size() - gripName.size(), gripName.size(), gripName) == 0;
        if (grip || std::find(passed.begin(), passed.end(), name) != passed.end())
            return;
        const String* caption = nullptr;
        int alignment = 0;
        if (auto* button = dynamic_cast<Button*>(&w)) {
            caption = &button->caption;
            alignment = button->alignment;
        } else if (auto* text = dynamic_cast<TextWidget*>(&w)) {
            caption = &text->text;
            alignment = text->alignment;
        }
        if (caption && !caption->empty()) {
            const int width = m_font->TextWidth(*caption);
            const int left = w.GetAbsoluteX();
            int from = left + (w.width - width) / 2;
            if (alignment & 1)
                from = left;
            else if (alignment & 4)
                from = left + w.width - width;
            int shownLeft = std::max(left, 0), shownRight = std::min(left + w.width, GetParam().width);
            for (const Widget* up = w.GetParent(); up; up = up->GetParent()) {
                shownLeft = std::max(shownLeft, up->GetAbsoluteX());
                shownRight = std::min(shownRight, up->GetAbsoluteX() + up->width);
            }
            if (from < shownLeft || from + width > shownRight || m_font->GetFontHeight() > w.height)
                faults << w.GetName().Std() << " \"" << caption->Std() << "\": text x " << from << " to "
                       << from + width << ", " << m_font->GetFontHeight() << " high; shown x " << shownLeft
                       << " to " << shownRight << ", " << w.height << " high\n";
        }
        if (auto* container = dynamic_cast<WidgetContainer*>(&w))
            for (Widget* child : container->GetChildren())
                Walk(*child, passed, faults);
    }
};

// The brick editor's panel: group bar, palette, drop items, buttons and
// spinners, with a selection so that the drop items show.
TEST_P(EditorPanelCaptions, TheBrickEditorsPanelShowsEveryCaptionWhole)
{
    // Ctrl+A selects the group, so that the drop items show.
    FakeInputDevices::Key(m_devices, SDL_SCANCODE_LCTRL, true);
    Tap(SDL_SCANCODE_A);
    FakeInputDevices::Key(m_devices, SDL_SCANCODE_LCTRL, false);
    Frame();
    ASSERT_TRUE(m_editor->GetDropItemList()->IsVisible());
    Widget* panel = m_editor->GetMainPanel()->FindByName("anim.main.right");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Faults(*panel), "");
    // The panel holds its rows within the window.
    for (Widget* row : static_cast<WidgetContainer*>(panel)->GetChildren())
        EXPECT_LE(row->GetAbsoluteY() + row->height, GetParam().height) << row->GetName().Std();
}

// The brick-type view's page, as the key B opens it, then with a brick
// type of several hit points chosen (its fields and both of its effect
// lists), then with an effect entry chosen: every caption whole, every part
// of the page inside the window and clear of the others, so that none hides
// another (the save result under "Save" included).
TEST_P(EditorPanelCaptions, TheBrickTypeViewShowsEveryCaptionWhole)
{
    ASSERT_GT(m_game->description.GetBrickTypeCount(), 0);
    m_game->description.brickTypes[0].hp = 3;
    Frame();
    Tap(SDL_SCANCODE_B);
    ASSERT_EQ(m_editor->GetMode(), QalEdit::kBrickTypes);
    Frame();
    BrickView& view = *m_editor->GetBrickView();
    const auto checkPage = [&](const char* shown) {
        SCOPED_TRACE(shown);
        WidgetContainer* root = view.GetRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Faults(*root), "");
        std::vector<const Widget*> parts;
        for (const Widget* part : root->GetChildren()) {
            if (!part->IsVisible())
                continue;
            const std::string name = part->GetName().Std();
            EXPECT_GE(part->GetAbsoluteX(), 0) << name;
            EXPECT_GE(part->GetAbsoluteY(), 0) << name;
            EXPECT_LE(part->GetAbsoluteX() + part->width, GetParam().width) << name;
            EXPECT_LE(part->GetAbsoluteY() + part->height, GetParam().height) << name;
            for (const Widget* other : parts) {
                const bool apart = part->x >= other->x + other->width || other->x >= part->x + part->width ||
                                   part->y >= other->y + other->height || other->y >= part->y + part->height;
                EXPECT_TRUE(apart) << name << " lies over " << other->GetName().Std() << " (\""
                                   << Caption(*other) << "\")";
            }
            parts.push_back(part);
        }
    };
    checkPage("no type chosen");

    ASSERT_NO_FATAL_FAILURE(Click(view.GetRoot()->FindByName("main.bricklist.0")));
    ASSERT_EQ(view.GetSelectedType(), 0);
    for (const char* part : {"main.name", "main.hiAdd", "main.collisionModel", "On Ball bounce on Brick",
                             "On Brick destruction"})
        ASSERT_NE(view.GetRoot()->FindByName(part), nullptr) << part;
    ASSERT_TRUE(view.GetRoot()->FindByName("On Ball bounce on Brick")->IsVisible());
    checkPage("a type of three hit points chosen");

    auto* effects = dynamic_cast<ScrollList*>(view.GetRoot()->FindByName("effects"));
    ASSERT_NE(effects, nullptr);
    ASSERT_FALSE(effects->GetContent().GetChildren().empty());
    ASSERT_NO_FATAL_FAILURE(Click(effects->GetContent().GetChildren().front()));
    ASSERT_EQ(view.GetSelectedEntry(), 0);
    ASSERT_NE(view.GetRoot()->FindByName("Explosion"), nullptr);
    checkPage("an effect entry chosen");
}

// The animation view's panel, as the key Y opens it, with a node holding a
// key, so that the key's spinners, position and turn buttons show: within
// the window, every spinner's "+" and "-" whole.
TEST_P(EditorPanelCaptions, TheAnimationViewsPanelShowsEveryCaptionWhole)
{
    Frame();
    Tap(SDL_SCANCODE_Y);
    ASSERT_EQ(m_editor->GetMode(), QalEdit::kAnimation);
    Frame();
    GridWidget* root = m_editor->GetAnimationView()->GetRoot();
    ASSERT_NE(root, nullptr);
    for (const char* name : {"animation.animation.addChild", "anim.animation.0", "keys.keys.newKey"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Click(root->FindByName(name)));
    }
    ASSERT_NE(root->FindByName("time.--"), nullptr);
    // The longest position the keys can give, a minus sign on every
    // coordinate, and a turn with a minus sign on every part of the
    // rotation: both lines show whole.
    AnimationView& view = *m_editor->GetAnimationView();
    AnimationKey* key = view.SelectedKey();
    ASSERT_NE(key, nullptr);
    key->x = key->y = key->z = -AnimationView::kPositionLimit + 1.0f;
    // Half a turn less a little about (1, 1, 1); the view reads the
    // rotation back as minus signs on x, y and z.
    Quaternion half;
    half.Assign(0.57f, 0.57f, 0.57f, 0.17f);
    Matrix4 turn;
    half.ToMatrix(turn);
    key->rotation.FromMatrix4(turn);
    for (SDL_Scancode press : {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP,
                               SDL_SCANCODE_UP, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN})
        Tap(press);
    ASSERT_NO_FATAL_FAILURE(Click(root->FindByName("kf.yaw-")));
    EXPECT_EQ(key->x, -AnimationView::kPositionLimit);
    EXPECT_EQ(key->z, -AnimationView::kPositionLimit);
    EXPECT_EQ(key->y, -AnimationView::kPositionLimit);
    EXPECT_TRUE(key->qx < 0.0f && key->qy < 0.0f && key->qz < 0.0f)
        << key->qx << ", " << key->qy << ", " << key->qz;
    EXPECT_EQ(Faults(*root), "");
    Widget* panel = root->FindByName("anim.anim.right");
    ASSERT_NE(panel, nullptr);
    for (Widget* row : static_cast<WidgetContainer*>(panel)->GetChildren())
        EXPECT_LE(row->GetAbsoluteY() + row->height, GetParam().height) << row->GetName().Std();
    for (const char* name : {"time.++", "time.--", "spinn.roll.--", "kf.roll-"}) {
        Widget* w = root->FindByName(name);
        ASSERT_NE(w, nullptr) << name;
        int bottom = w->GetAbsoluteY() + w->height;
        for (const Widget* up = w->GetParent(); up; up = up->GetParent())
            bottom = std::min(bottom, up->GetAbsoluteY() + up->height);
        EXPECT_EQ(bottom, w->GetAbsoluteY() + w->height) << name << " is cut at its bottom";
    }
}

// The current group's button shows its caption, on the panel's dark in
// place of the others' blue, so the group can be read: on opening (the
// level's bricks are in group 0) and after F1, F12 and F5.
TEST_P(EditorPanelCaptions, TheCurrentGroupsButtonShowsItsCaptionApartFromTheOthers)
{
    const int width = GetParam().width, height = GetParam().height;
    const auto count = [&](const std::vector<gl_pixels::Rgba>& pixels, const Widget& w, auto match) {
        int n = 0;
        for (int y = w.GetAbsoluteY(); y < w.GetAbsoluteY() + w.height; ++y)
            for (int x = w.GetAbsoluteX(); x < w.GetAbsoluteX() + w.width; ++x)
                n += match(pixels[std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)]) ? 1 : 0;
        return n;
    };
    const auto white = [](const gl_pixels::Rgba& p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; };
    const auto blue = [](const gl_pixels::Rgba& p) { return p[2] > 100 && p[2] > p[0] + 50; };
    // Away from the panel, so that no button is under the pointer.
    m_devices.cursor = Vector2(0.1f, 0.5f);
    const struct {
        SDL_Scancode key;
        int group;
    } steps[] = {{SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_F1, 1}, {SDL_SCANCODE_F12, 0}, {SDL_SCANCODE_F5, 5}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.group);
        if (step.key != SDL_SCANCODE_UNKNOWN)
            Tap(step.key);
        Frame();
        ASSERT_EQ(m_editor->GetCurrentGroup(), step.group);
        const std::vector<gl_pixels::Rgba> pixels = ReadPixels();
        for (int n = 0; n < 12; ++n) {
            SCOPED_TRACE(n);
            Widget* button = m_editor->GetMainPanel()->FindByName(("editor.buttons.Group" + std::to_string(n)).c_str());
            ASSERT_NE(button, nullptr);
            EXPECT_GT(count(pixels, *button, white), 8) << "the caption is drawn";
            if (n == step.group)
                EXPECT_EQ(count(pixels, *button, blue), 0) << "the current group's button is not blue";
            else
                EXPECT_GT(count(pixels, *button, blue), button->width * button->height / 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OfferedSizes, EditorPanelCaptions,
                         ::testing::Values(WindowSize{640, 480}, WindowSize{800, 600}, WindowSize{1024, 768},
                                           WindowSize{1280, 1024}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
