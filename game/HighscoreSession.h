#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"

// One entry of the hall of fame: a final score and the name shown with it.
class HighscoreSession : public XMLSerializable {
public:
    HighscoreSession();
    HighscoreSession(const HighscoreSession& other);
    HighscoreSession& operator=(const HighscoreSession& other);
    ~HighscoreSession() override = default;

    unsigned totalScore = 0;
    String alias;

private:
    void Bind();
};
