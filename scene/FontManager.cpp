/*
 * Builds the one font registry on the first call of Get.
 */
#include "scene/FontManager.h"

#include "scene/BitmapFont.h"

FontManager& FontManager::Get()
{
    static FontManager manager;
    return manager;
}
