#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "game/BrickType.h"
#include "game/CollisionMeshCache.h"

#include <vector>

// The rules file shared by a run of levels (element "game"): the falling speed
// of drop items, the theme the presentation dresses the levels in and the
// brick types that levels refer to by index.
class GameDescription : public XMLSerializable {
public:
    GameDescription();
    GameDescription(const GameDescription&) = delete;
    GameDescription& operator=(const GameDescription&) = delete;
    ~GameDescription() override;

    // Reads the description from fileName unless that exact name is the one
    // already held (then it keeps everything, edits included). The brick types
    // are replaced, the radii completed. A missing or malformed file leaves no
    // brick types and is logged; the name is kept, so it is not tried again.
    using XMLSerializable::Load;
    void Load(const String& fileName);

    // The type with that id. An id with no type logs
    // "GameDescription::GetBrickID : No bricktype with id : %d " and gives the
    // description's default type, so callers always get a usable type.
    BrickType* GetBrickID(unsigned id);
    // The type with that id, or null, without a log line.
    const BrickType* FindBrickType(int id) const;
    // The default type given for ids without a type (defaults, radius completed).
    const BrickType* GetDefaultType() const { return &m_defaultType; }
    int GetBrickTypeCount() const { return int(brickTypes.size()); }

    // Writes the description to the file it was loaded from.
    bool SaveToOwnFile() const override;

    std::vector<BrickType> brickTypes;
    float dropItemSpeed = 15.0f;
    String theme;
    // The file last loaded; not bound.
    String fileName;
    // Meshes of the types' collision models, filled as bricks use them.
    CollisionMeshCache meshCache;

private:
    BrickType m_defaultType;
};
