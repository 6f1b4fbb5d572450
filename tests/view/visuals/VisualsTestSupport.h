#pragma once
#include "core/XMLNode.h"
#include "support/TempFolder.h"
#include "view/visuals/BallType.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/ParticleEffectType.h"
#include "view/visuals/PresentationTables.h"
#include "view/visuals/SoundEffectType.h"

#include <memory>
#include <string>

namespace visuals_test {

// Parses XML text through a real file, as the loaders read it.
inline std::unique_ptr<XMLNode> Parse(const std::string& text)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "doc.xml";
    testing_support::WriteWholeFile(path, text);
    return std::unique_ptr<XMLNode>(XMLNode::ParseFile(path.c_str()));
}

// Gives the global ball, item and effect definitions back the contents of a
// new program (sounds aside), whatever themes earlier cases loaded.
inline void ClearGlobalDefinitions()
{
    BuildPresentationTables();
    for (int i = 0; i < BallType::kCount; ++i) {
        BallType& ball = *BallType::Get(i);
        ball.file.SetFile("");
        for (EffectTypeList* list : {&ball.padBounceEffects, &ball.wallBounceEffects, &ball.brickBounceEffects,
                                     &ball.ballLostEffects, &ball.brickDestroyEffects})
            *list = EffectTypeList();
    }
    for (int i = 0; i < ItemType::kCount; ++i) {
        ItemType& item = *ItemType::Get(i);
        item.executeText = "";
        item.infoText = "";
        item.file.SetFile("");
    }
    for (int i = 0; i < ParticleEffectType::kCount; ++i) {
        ParticleEffectType::Get(i)->SetName("");
        ParticleEffectType::Get(i)->GetModel().SetFile("");
    }
    for (int i = 0; i < SoundEffectType::kCount; ++i)
        SoundEffectType::Get(i)->SetName("");
}

} // namespace visuals_test
