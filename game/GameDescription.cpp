#include "game/GameDescription.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/XMLObjectList.h"

GameDescription::GameDescription() : XMLSerializable("game")
{
    AddProperty("brick_types", std::make_unique<XMLObjectList<BrickType>>(&brickTypes, "brick"));
    AddFloat("dropItemSpeed", &dropItemSpeed, 15.0f);
    AddString("theme", &theme, "");
    m_defaultType.CompleteRadius();
}

GameDescription::~GameDescription() = default;

void GameDescription::Load(const String& file)
{
    if (file == fileName)
        return;
    brickTypes.clear();
    fileName = file;
    if (!CheckDataPath(file, "GameDescription::Load"))
        return;
    if (!LoadFromFile(file))
        Log::Printf("GameDescription::Load : Could not load '%s'", file.c_str());
    for (BrickType& type : brickTypes)
        type.CompleteRadius();
    if (brickTypes.empty())
        Log::Printf("GameDescription::Load : No brick types in '%s'", file.c_str());
}

BrickType* GameDescription::GetBrickID(unsigned id)
{
    if (id < brickTypes.size())
        return &brickTypes[id];
    Log::Printf("GameDescription::GetBrickID : No bricktype with id : %d ", int(id));
    return &m_defaultType;
}

const BrickType* GameDescription::FindBrickType(int id) const
{
    if (id < 0 || size_t(id) >= brickTypes.size())
        return nullptr;
    return &brickTypes[size_t(id)];
}

bool GameDescription::SaveToOwnFile() const
{
    if (fileName.empty() || !CheckDataPath(fileName, "GameDescription::SaveToOwnFile"))
        return false;
    return SaveToFile(fileName);
}
