#pragma once
// The model over a small game of our own in the working folder and a
// temporary per-user folder: its profiles file and a level list of two
// levels of the plain game.
#include "LevelFlowFixture.h"

#include <iterator>
#include <string>
#include <vector>

class ModelFile : public LevelFlowFixture {
protected:
    ModelFile()
    {
        WriteLevel("data/levels/one.lvl", {{kPlain, 20, 50}});
        WriteLevel("data/levels/two.lvl", {{kPlain, 30, 50}});
        WriteList({{"data/levels/one.lvl", "data/plain.game"}, {"data/levels/two.lvl", ""}});
    }

    std::string ModelPath() const { return user / "Kestrine/Vorlix/data/model.xml"; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Profile& p : model->profiles)
            names.push_back(p.name.Std());
        return names;
    }

    Profile* At(int index)
    {
        auto it = model->profiles.begin();
        std::advance(it, index);
        return &*it;
    }
};
