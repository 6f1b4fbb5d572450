/*
 * Binds a drop item's texts, model and sounds to the properties of its element.
 */
#include "view/visuals/ItemType.h"

ItemType::ItemType() : XMLSerializable("drop")
{
    AddString("name", &name, "");
    file.SetDoLoad(true);
    AddChild("file", &file);
    AddString("executeText", &executeText, "");
    AddChild("sound", &sound);
    AddString("infoText", &infoText, "");
}
