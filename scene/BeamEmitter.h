#pragma once
#include "core/String.h"

#include <memory>

class XMLNode;

namespace format {

// A beam description read from a ".beam" XML file whose root element is
// "beam_emitter". Every field has a default for a node the file leaves out.
class BeamEmitter {
public:
    // One end of the beams: colours on a 0 to 255 scale (RGBA) and the half
    // width of the strip.
    struct End {
        float color[4] = {0, 0, 0, 0};
        float fadeColor[4] = {0, 0, 0, 0};
        float radius = 0.0f;
    };

    // A new description for the caller, or null after logging.
    static std::unique_ptr<BeamEmitter> Load(const String& fileName);

    // Fills the fields from the root element; false (logged) unless it is
    // an element named "beam_emitter" whose shader name is a safe data path.
    bool Read(const XMLNode* root);

    String shader;
    float timeToLiveBase = 0.0f;
    float timeToLiveRandom = 0.0f;
    int beamCount = 0;
    int lineCount = 0;
    float randomness = 0.0f;
    End beamStart;
    End beamEnd;
};

} // namespace format
