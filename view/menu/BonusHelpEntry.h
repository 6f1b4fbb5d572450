#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "scene/ModelRef.h"

// One bonus of "data/bonushelp.xml": its name, two lines of help and the
// model shown turning in its tile.
class BonusHelpEntry : public XMLSerializable {
public:
    BonusHelpEntry();
    BonusHelpEntry(const BonusHelpEntry& other);
    BonusHelpEntry& operator=(const BonusHelpEntry& other);
    ~BonusHelpEntry() override = default;

    String text1;
    String text2;
    String text3;
    ModelRef hifile;

private:
    void Bind();
};
