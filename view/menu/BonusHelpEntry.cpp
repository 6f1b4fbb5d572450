/*
 * Ties the four values of an entry to their XML keys: each constructor binds the object's own
 * members first, and assignment then carries over the values alone, so a copy never shares
 * bindings.
 */
#include "view/menu/BonusHelpEntry.h"

BonusHelpEntry::BonusHelpEntry() : XMLSerializable("bonusHelpWidget")
{
    Bind();
}

// Binding sets the defaults, so the values are taken after it.
BonusHelpEntry::BonusHelpEntry(const BonusHelpEntry& other) : XMLSerializable("bonusHelpWidget")
{
    Bind();
    *this = other;
}

BonusHelpEntry& BonusHelpEntry::operator=(const BonusHelpEntry& other)
{
    text1 = other.text1;
    text2 = other.text2;
    text3 = other.text3;
    hifile = other.hifile;
    return *this;
}

void BonusHelpEntry::Bind()
{
    AddString("text1", &text1, "");
    AddString("text2", &text2, "");
    AddString("text3", &text3, "");
    AddChild("hifile", &hifile);
}
