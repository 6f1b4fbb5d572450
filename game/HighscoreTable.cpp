/*
 * Keeps the score list sorted and capped, and stores it with the saved game in one per-user file.
 * Load repairs names but leaves order and length alone; AddScore restores both. GetRank relies on
 * that order, whereas PlaceOf counts through the whole list.
 */
#include "game/HighscoreTable.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/XMLObjectList.h"
#include "game/PlayerName.h"

HighscoreTable::HighscoreTable() : XMLSerializable("highscore")
{
    AddProperty("sessions",
                std::make_unique<XMLObjectList<HighscoreSession, std::list<HighscoreSession>>>(&entries, "session"));
    AddString("playerName", &playerName, "your name");
    AddString("lastLevel", &lastLevel, "");
    AddInt("startLifes", &startLifes, 2);
    AddInt("startScore", &startScore, 0);
    AddFloat("difficulty", &difficulty, 1.0f);
}

String HighscoreTable::FilePath()
{
    return GetUserFilesFolder() + "data/highscore.score";
}

bool HighscoreTable::Load()
{
    const String path = FilePath();
    const bool loaded = LoadUserFile(path) == LoadResult::LOADED;
    for (HighscoreSession& entry : entries) {
        // Repair changes the alias in place, so the text as read is kept for the log line.
        const String read = entry.alias;
        if (player_name::Repair(entry.alias))
            Log::Printf("HighscoreTable::Load : The name '%s' in '%s' is no name the prompt gives; it is read as '%s'",
                        read.c_str(), path.c_str(), entry.alias.c_str());
    }
    return loaded;
}

bool HighscoreTable::Save() const
{
    return SaveToFile(FilePath());
}

void HighscoreTable::AddScore(const int& score, const String& name)
{
    HighscoreSession session;
    session.alias = name;
    // A negative score would wrap to a huge value and sort first; Model::EnterHighScore passes on
    // only scores of 1 or more.
    session.totalScore = unsigned(score);
    entries.push_back(session);
    // std::list::sort is stable.
    entries.sort([](const HighscoreSession& a, const HighscoreSession& b) { return a.totalScore > b.totalScore; });
    while (entries.size() > kMaxEntries)
        entries.pop_back();
}

int HighscoreTable::GetRank(const unsigned& score, unsigned& scoreAbove) const
{
    // The caller may pass one variable for both.
    const unsigned asked = score;
    scoreAbove = asked;
    int rank = 1;
    // With 900, 700, 500 listed and 600 asked, scoreAbove becomes 900, then 700, and the rank ends
    // at 3.
    for (const HighscoreSession& entry : entries) {
        if (entry.totalScore <= asked)
            break;
        scoreAbove = entry.totalScore;
        ++rank;
    }
    return rank;
}

unsigned HighscoreTable::PlaceOf(int score) const
{
    if (score < 1)
        return 0;
    unsigned place = 1;
    // Equal scores count as ahead, matching AddScore's stable sort: 500 against 500, 500 gives 3.
    // Ten such entries give 11, returned as 0.
    for (const HighscoreSession& entry : entries)
        if (entry.totalScore >= unsigned(score))
            ++place;
    return place <= kMaxEntries ? place : 0;
}
