#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "game/HighscoreSession.h"

#include <list>

// The hall of fame (the ten best final scores) and the saved game, kept
// together in "data/highscore.score" in the per-user folder.
class HighscoreTable : public XMLSerializable {
public:
    // The most entries AddScore keeps.
    static constexpr unsigned kMaxEntries = 10;

    HighscoreTable();
    HighscoreTable(const HighscoreTable&) = delete;
    HighscoreTable& operator=(const HighscoreTable&) = delete;
    ~HighscoreTable() override = default;

    using XMLSerializable::Load;
    // Reads the per-user file as it is (neither sorted nor shortened). A file
    // that exists but does not parse is set aside as "<name>.bad", so the
    // next Save does not destroy it; the defaults then stay. A name that is
    // not UTF-8 or is longer than a typed one is repaired
    // (player_name::Repair), with a log line. False when nothing was read.
    using XMLSerializable::Save;
    bool Load();
    // Writes the per-user file, creating its folders.
    bool Save() const;

    // Appends the score, sorts best first (equal scores keep their order, so
    // a new one goes after them) and keeps the best ten. Does not save.
    void AddScore(const int& score, const String& name);
    // 1 + the number of listed scores above `score` (counted from the front,
    // up to the first that is not above it); scoreAbove gets the lowest of
    // them, or score itself when there is none.
    int GetRank(const unsigned& score, unsigned& scoreAbove) const;
    // The place, from 1, that AddScore would give the score in the table as
    // it stands: after every listed score that is not below it. 0 when it
    // would take none: a score below 1, which enters nothing, or one that
    // falls off a full table.
    unsigned PlaceOf(int score) const;

    // The per-user folder, "Kestrine/Vorlix/" and "data/highscore.score".
    static String FilePath();

    std::list<HighscoreSession> entries;
    // Kept in the file; nothing here uses it.
    String playerName;
    // The saved game: the level to continue with, and the lives, score and
    // difficulty at its start.
    String lastLevel;
    int startLifes = 2;
    int startScore = 0;
    float difficulty = 1.0f;
};
