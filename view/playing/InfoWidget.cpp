/*
 * Owns the bonus model and runs two countdowns, which Update turns into the alpha and model size
 * that the screen draws with.
 */
#include "view/playing/InfoWidget.h"

#include "gui/TextWidget.h"
#include "scene/SceneNode.h"
#include "view/playing/InfoTV.h"

#include <cmath>

InfoWidget::InfoWidget(float scale) : GridWidget("game.main.right.infoWidget", 0, 0, 0, 96, 2, 1)
{
    SetColumn(0, 1.0f, 0, 4, 4);
    SetRow(0, 0.0f, 25, 0, 4);
    SetRow(1, 1.0f, 0, 0, 6);
    TextWidget* title = new TextWidget("game.main.right.infoWidget.info", "Bonus Info");
    title->alignment = 18;
    SetCell(0, 0, title, 0);
    m_screen = new InfoTV(scale);
    SetCell(1, 0, m_screen, 0);
}

InfoWidget::~InfoWidget()
{
    // The screen's pointer is cleared first, so it never refers to a deleted model.
    m_screen->model = nullptr;
    m_model.reset();
}

void InfoWidget::SetTitle(const String& title)
{
    m_screen->title = title;
}

void InfoWidget::SetText(const String& text)
{
    m_screen->text = text;
    m_showTime = kShowTime;
    m_fadeTime = kFadeTime;
}

void InfoWidget::SetModel(std::unique_ptr<SceneNode> model)
{
    // The screen switches before the assignment below deletes the previous model.
    m_screen->model = model.get();
    m_model = std::move(model);
}

void InfoWidget::Update(float dt)
{
    m_showTime -= dt;
    m_screen->time += dt;
    ColorRGBA& colour = m_screen->colour;
    colour = ColorRGBA{255, 255, 255, 255};
    if (!(m_showTime < 0.0f)) {
        m_screen->modelFactor = 1.0f;
        return;
    }
    // Starts falling only once the show time has run out.
    m_fadeTime -= dt;
    if (!(m_fadeTime < 0.0f)) {
        // The full 2 seconds give 255; with 1 second left, alpha is 127 and the model half its
        // size.
        colour.a = uint8_t(std::trunc(m_fadeTime * 127.5f));
        m_screen->modelFactor = m_fadeTime * 0.5f;
    } else {
        colour.a = 0;
        m_screen->modelFactor = 0.0f;
    }
}
