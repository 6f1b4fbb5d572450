#pragma once
#include "core/XMLSerializable.h"
#include "scene/ModelRef.h"
#include "sound/SoundBuffers.h"

// The look of one of the 32 drop items, by power id: its model, the texts
// shown when it is caught and the sound it makes (element "drop").
class ItemType : public XMLSerializable {
public:
    static constexpr int kCount = 32;

    ItemType();
    ItemType(const ItemType&) = delete;
    ItemType& operator=(const ItemType&) = delete;

    // Entry of the process-wide table of 32 for a power id; null for ids
    // outside 0 to 31, which no item has.
    static ItemType* Get(int powerId);

    String name;
    ModelRef file;
    String executeText;
    SoundBuffers sound;
    String infoText;
};
