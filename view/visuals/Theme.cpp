/*
 * Binds a theme's XML names to its own members and to the process-wide item, ball, sound-effect
 * and particle-effect tables, so that one load fills both. Brick entries are found by a linear
 * search on the type id; the mutable lookup appends where the const one returns null. Because the
 * tables are shared, destroying a theme releases whatever they hold at that moment, even what a
 * newer theme has loaded, so the old theme has to go before the next one loads.
 */
#include "view/visuals/Theme.h"

#include "core/Log.h"
#include "core/XMLObjectList.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/PowerUpFactory.h"
#include "view/visuals/BallType.h"
#include "view/visuals/EffectType.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/ParticleEffectType.h"
#include "view/visuals/SoundEffectType.h"

namespace {

String Key(const char* format, int index)
{
    String key;
    key.Format(format, index);
    return key;
}

// Drops the loaded tree but keeps the file, so the next use loads it again.
void ReleaseModel(ModelRef& model)
{
    // Loading is off while the same file name is set again, so that the call only drops the tree;
    // the model's own setting is put back afterwards.
    const bool doLoad = model.GetDoLoad();
    model.SetDoLoad(false);
    model.SetFile(model.GetFile());
    model.SetDoLoad(doLoad);
}

void LogEffectList(const char* title, const EffectTypeList& list)
{
    // A list without uses leaves no trace in the log, not even its title.
    if (list.GetUseCount() <= 0)
        return;
    Log::Printf("%s ( %d uses )", title, list.GetUseCount());
    for (const EffectTypeId& id : list.GetIds()) {
        if (const EffectType* type = EffectType::Find(id.GetId()))
            Log::Printf(" \t\t: %s", type->GetName().c_str());
        else
            Log::Printf(" \t\t: (no effect with id %u)", id.GetId());
    }
}

void LogEffectList(const String& title, const char* suffix, const EffectTypeList& list)
{
    // The joined string is a temporary that lives until the call returns, so its characters stay
    // valid while they are logged.
    LogEffectList((title + suffix).c_str(), list);
}

} // namespace

const char* Theme::PowerUpName(int index) { return PowerUpFactory::GetPowerName(index); }

Theme::Theme() : XMLSerializable("theme")
{
    AddProperty("backgrounds", std::make_unique<XMLObjectList<ModelRef>>(&backgrounds, "file"));
    AddProperty("music", std::make_unique<XMLObjectList<E2FileName>>(&music, "file"));
    // One default entry keeps music from being empty before anything is loaded.
    music.emplace_back();
    AddString("respository", &respository, "");
    AddChild("missile", &missile);
    AddChild("bullet", &bullet);
    AddChild("flame", &flame);
    AddChild("gunSparcs", &gunSparcs);
    AddChild("drunk", &drunk);
    AddChild("missileLaunch", &missileLaunch);
    AddChild("minigunMuzzle", &minigunMuzzle);
    AddChild("flameThrowerMuzzle", &flameThrowerMuzzle);
    AddChild("explosion", &explosion);
    AddProperty("bricks", std::make_unique<XMLObjectList<BrickTheme, std::deque<BrickTheme>>>(&bricks, "brick"));
    // The keys carry the table index, so item 3 is bound to "item_3". The name is written at each
    // construction, replacing what an earlier theme left in the shared entry.
    for (int i = 0; i < ItemType::kCount; ++i) {
        ItemType* item = ItemType::Get(i);
        item->name = PowerUpName(i);
        AddChild(Key("item_%i", i), item);
    }
    for (int i = 0; i < BallType::kCount; ++i) {
        BallType* ball = BallType::Get(i);
        ball->state = BallType::StateName(i);
        AddChild(Key("ball_%i", i), ball);
    }
    for (int i = 0; i < SoundEffectType::kCount; ++i)
        AddChild(Key("soundEffect_%i", i), SoundEffectType::Get(i));
    for (int i = 0; i < ParticleEffectType::kCount; ++i)
        AddChild(Key("particleEffect_%i", i), ParticleEffectType::Get(i));
}

// The tables outlive the theme, so their models and sounds have to be let go one by one; members
// such as missile and bricks are destroyed with the theme itself.
Theme::~Theme()
{
    for (int i = 0; i < BallType::kCount; ++i)
        ReleaseModel(BallType::Get(i)->file);
    for (int i = 0; i < ItemType::kCount; ++i) {
        ReleaseModel(ItemType::Get(i)->file);
        ItemType::Get(i)->sound.ReleaseAll();
    }
    for (int i = 0; i < ParticleEffectType::kCount; ++i)
        ReleaseModel(ParticleEffectType::Get(i)->GetModel());
    for (int i = 0; i < SoundEffectType::kCount; ++i)
        SoundEffectType::Get(i)->GetSounds().ReleaseAll();
}

const BrickTheme* Theme::FindBrickVisual(int brickTypeId) const
{
    for (const BrickTheme& entry : bricks)
        if (entry.brickTypeId == brickTypeId)
            return &entry;
    return nullptr;
}

BrickTheme& Theme::GetBrickVisual(int brickTypeId)
{
    for (BrickTheme& entry : bricks)
        if (entry.brickTypeId == brickTypeId)
            return entry;
    // A deque appends without moving its elements, so references returned earlier stay valid,
    // where a vector could reallocate and leave them dangling. Iterators do not survive the
    // append, so a walk over bricks must not call this.
    bricks.emplace_back();
    BrickTheme& entry = bricks.back();
    entry.brickTypeId = brickTypeId;
    entry.visuals.emplace_back();
    return entry;
}

void Theme::DumpEffects(const Game& game) const
{
    Log::Write("******** Effect dump ************");
    Log::Write("**** General *****");
    LogEffectList("Spawn Ball Effects", gunSparcs);
    LogEffectList("missile launch Effects", missileLaunch);
    LogEffectList("minigun muzzle Effects", minigunMuzzle);
    LogEffectList("flame thrower muzzle Effects", flameThrowerMuzzle);
    LogEffectList("Explosion Effects", explosion);
    Log::Write("**** Balls *****");
    for (int i = 0; i < BallType::kCount; ++i) {
        const BallType& ball = *BallType::Get(i);
        LogEffectList(ball.state, " (pad bounce)", ball.padBounceEffects);
        LogEffectList(ball.state, " (wall bounce)", ball.wallBounceEffects);
        LogEffectList(ball.state, " (brick bounce)", ball.brickBounceEffects);
        LogEffectList(ball.state, " (ball lost)", ball.ballLostEffects);
        LogEffectList(ball.state, " (brick destroy)", ball.brickDestroyEffects);
    }
    Log::Write("**** Bricks *****");
    // Each entry the theme holds, once: looking entries up by type id here
    // would append missing ones while the walk runs and could never end.
    for (const BrickTheme& entry : bricks) {
        // A brick type the game description does not know still gets its lists logged, under a
        // title such as "brick type 7".
        String title;
        if (const BrickType* type = game.description.FindBrickType(entry.brickTypeId))
            title = type->name;
        else
            title.Format("brick type %d", entry.brickTypeId);
        LogEffectList(title, "(ball bounce)", entry.ballBounceEffects);
        LogEffectList(title, "(ball destroy)", entry.ballDestroyEffects);
        LogEffectList(title, "(brick destroyed)", entry.destroyEffects);
    }
    Log::Write("********************");
}
