#pragma once

class Game;
class GridWidget;
class InfoWidget;
class ItemType;
class PowerGui;
class RiskBar;
class StatusWidget;
class WeaponWidget;

// The playing view's right column: the power-up panel with the status and
// weapon panels and the nine power-up timer bars, and below it the info
// panel of the last caught item. Built once for the screen's width, then
// fed from the game every frame.
class GameHud {
public:
    // The nine power-up bars, in the order of their table.
    enum Bar {
        kMagneto,
        kDroid,
        kSlowMotion,
        kOverdrive,
        kCrazyBalls,
        kSmallBalls,
        kBigBalls,
        kSpeedyBalls,
        kSlowBalls,
        kBars
    };

    // The share of the screen's width the column takes.
    static constexpr float kColumnShare = 0.20125f;

    explicit GameHud(Game& game);
    GameHud(const GameHud&) = delete;
    GameHud& operator=(const GameHud&) = delete;

    // The column "game.main.right", sized for a screen `width` pixels wide.
    // Built once. Whoever places it owns it (its window stack deletes it);
    // the HUD only feeds it, and is not fed once the column is gone.
    GridWidget* Build(float width);

    // A level starts: the info panel empties and the status panel shows the
    // level's number in the model's level list.
    void StartLevel();
    // The caught item's title, text and turning model in the info panel.
    void ShowItem(ItemType& item);
    // The frame's feed from the game: the panels, the bars' time left and
    // which of each pair of opposite bars shows, then the panel's slides.
    void Update(float dt);

    StatusWidget* GetStatus() const { return m_status; }
    RiskBar* GetBar(Bar bar) const { return m_bars[bar]; }
    InfoWidget* GetInfo() const { return m_info; }

private:
    void FeedBars(float dt);

    Game& m_game;
    // Widgets of the column, which owns them.
    PowerGui* m_panel = nullptr;
    StatusWidget* m_status = nullptr;
    WeaponWidget* m_weapon = nullptr;
    RiskBar* m_bars[kBars] = {};
    InfoWidget* m_info = nullptr;
};
