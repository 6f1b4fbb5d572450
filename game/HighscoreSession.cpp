/*
 * Registers a score and a name as XML properties; both constructors bind the new object's own
 * members, while assignment, working on an object already bound, only copies values.
 */
#include "game/HighscoreSession.h"

HighscoreSession::HighscoreSession() : XMLSerializable("session")
{
    Bind();
}

HighscoreSession::HighscoreSession(const HighscoreSession& other) : XMLSerializable(other)
{
    Bind();
    totalScore = other.totalScore;
    alias = other.alias;
}

HighscoreSession& HighscoreSession::operator=(const HighscoreSession& other)
{
    XMLSerializable::operator=(other);
    totalScore = other.totalScore;
    alias = other.alias;
    return *this;
}

void HighscoreSession::Bind()
{
    AddUInt("totalScore", &totalScore, 0);
    AddString("alias", &alias, "Player X");
}
