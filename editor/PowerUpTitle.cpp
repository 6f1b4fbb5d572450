/*
 * Looks up a power-up's title by its id in a fixed table.
 */
#include "editor/PowerUpTitle.h"

namespace {

// The position is the id: 0 gives "Random" and 31 "Random Power", so an entry put in between would
// shift the titles of all later ids.
const char* const kTitles[] = {
    "Random",        "Ball on Pad",  "Extra Life",    "Electro Bonus", "Bonus Score",  "Speedy Balls",
    "Slow Balls",    "Inverted",     "Multi Ball",    "Enlarge Pad",   "Normal Pad",   "Mini Pad",
    "Missiles",      "Mini Gun",     "Magneto",       "Gravity Beam",  "Normal Balls", "Fire Ball",
    "Acid Ball",     "Heavy Ball",   "New Ball",      "Flame Thrower", "Barrier",      "Large Balls",
    "Crazy Balls",   "Small Balls",  "Slow Motion",   "Overdrive",     "20000 Points", "50000 Points",
    "Droid",         "Random Power",
};

} // namespace

const char* PowerUpTitle(int id)
{
    const int count = int(sizeof(kTitles) / sizeof(kTitles[0]));
    return id >= 0 && id < count ? kTitles[id] : "?";
}
