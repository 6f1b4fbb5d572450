#include "game/GameDescription.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Utf8.h"
#include "core/XMLNode.h"
#include "core/XMLObjectList.h"

#include <memory>

namespace {

// Whether the description under that root names a theme that may be
// loaded: one refused as a file name would leave every level it rules
// unplayable.
bool NamesAUsableTheme(const XMLNode& root)
{
    GameDescription read;
    read.XMLSerializable::Load(read.GetTag(), &root);
    return IsSafeDataPath(read.theme) && utf8::IsWellFormed(read.theme);
}

} // namespace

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
    // A per-user copy naming a refused theme is kept aside like a damaged
    // one, and the shipped description read.
    bool fromUserCopy = false;
    const std::unique_ptr<XMLNode> root =
        XMLNode::ParseFile(file, NamesAUsableTheme, "names a theme that is refused", fromUserCopy);
    if (root)
        XMLSerializable::Load(GetTag(), root.get());
    else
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
