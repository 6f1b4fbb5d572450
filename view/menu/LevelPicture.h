#pragma once
#include "core/String.h"

#include <memory>
#include <vector>

class LevelList;

// The picture a level tile shows, painted from the level file itself: the
// level loaded with the description the list puts in force, as the game
// loads it, its animation at the start, every brick's outline in the play
// plane (the shape the ball hits) in the colour of the brick's model in the
// description's theme, over a backdrop tinted by the level's background,
// with the pad and the ball where a level starts. The build paints the
// shipped levels into the tiles' atlas; the menu paints a level again once
// it is saved.
class LevelPicture {
public:
    static constexpr int kSize = 96;

    // An empty field, as a new level starts.
    LevelPicture();
    ~LevelPicture();
    LevelPicture(const LevelPicture&) = delete;
    LevelPicture& operator=(const LevelPicture&) = delete;

    // Paints that level of the list; a level that cannot be played logs a
    // line, leaves an empty field and gives false.
    bool Paint(const LevelList& list, const String& levelName);
    void PaintEmpty();

    // kSize x kSize RGBA bytes, row 0 at the top.
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    // The brick colours of each theme read so far.
    struct Palettes;
    std::unique_ptr<Palettes> m_palettes;
    std::vector<unsigned char> m_bytes;
};
