#pragma once
#include "core/Vector3.h"
#include "core/XMLSerializable.h"
#include "scene/ModelRef.h"
#include "view/visuals/BrickTheme.h"
#include "view/visuals/E2FileName.h"
#include "view/visuals/EffectTypeList.h"

#include <deque>
#include <vector>

class Game;

// A game description's look and sound (element "theme"): backgrounds and
// music that levels choose by number, the projectile and drunk models, the
// effect lists of spawned balls, shots and explosions, one entry per brick
// type, and its own versions of the global ball, item, sound-effect and
// particle-effect definitions, which it binds without owning them, so that
// loading a theme overwrites those table entries by index.
class Theme : public XMLSerializable {
public:
    // Binds everything and gives the global item and ball definitions their
    // default names and states again.
    Theme();
    // Lets go of the models and sounds the global definitions loaded; the
    // file names stay, so a later theme that does not name an entry loads
    // its model again on first use.
    ~Theme() override;
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    // The entry of that brick type, the first when there are several; one
    // with a single empty model and no effects is appended when there is
    // none. Appending keeps earlier entries where they are.
    BrickTheme& GetBrickVisual(int brickTypeId);
    // The entry of that brick type or null, appending nothing.
    const BrickTheme* FindBrickVisual(int brickTypeId) const;
    // Writes the use counts of every effect list to the log. It walks the
    // brick entries the theme holds and adds none.
    void DumpEffects(const Game& game) const;

    // The default name of item i, the power-up name of id i.
    static const char* PowerUpName(int index);

    // Where a level's background is placed wherever the field is shown: its
    // frame is laid out about this point, so that it stands at the walls the
    // ball bounces off.
    static constexpr Vector3 kBackgroundPlace{39.0f, 37.0f, -1.0f};

    std::vector<ModelRef> backgrounds;
    std::vector<E2FileName> music;
    String respository;
    ModelRef missile;
    ModelRef bullet;
    ModelRef flame;
    ModelRef drunk;
    EffectTypeList gunSparcs;
    EffectTypeList missileLaunch;
    EffectTypeList minigunMuzzle;
    EffectTypeList flameThrowerMuzzle;
    EffectTypeList explosion;
    std::deque<BrickTheme> bricks;
};
