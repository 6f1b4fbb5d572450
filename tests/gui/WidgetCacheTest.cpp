// What a drawer keeps per widget: one entry per widget and part, kept while
// it is asked for between two drops and gone after a round without.
#include "gui/Widget.h"
#include "gui/WidgetCache.h"

#include <gtest/gtest.h>

namespace {

TEST(WidgetCache, AnEntryLastsWhileItIsAskedForBetweenDropsAndGoesAfterARoundWithout)
{
    Widget panel("panel", 0, 0, 10, 10);
    Widget label("label", 0, 0, 10, 10);
    const int base = 0;
    const int check = 0;
    WidgetCache<int> cache;
    cache.Get(&panel, &base) = 1;
    cache.Get(&panel, &check) = 2;
    cache.Get(&label) = 3;
    EXPECT_EQ(cache.Size(), 3u) << "each widget and part has an entry of its own";
    EXPECT_EQ(cache.Get(&panel, &base), 1);
    EXPECT_EQ(cache.Get(&panel, &check), 2);

    // Only the label is drawn in the next round.
    cache.DropUnused();
    cache.Get(&label);
    cache.DropUnused();
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Get(&label), 3) << "kept while asked for";
    EXPECT_EQ(cache.Get(&panel, &base), 0) << "dropped, then made anew";
    cache.DropUnused();
    cache.DropUnused();
    EXPECT_EQ(cache.Size(), 0u);
}

} // namespace
