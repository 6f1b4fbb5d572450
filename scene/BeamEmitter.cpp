/*
 * Turns a beam XML tree into the fields of a BeamEmitter. Load parses the file and hands the root
 * to Read, which checks the element and the shader path before it reads any number. The small
 * readers accept a null node, so an absent section simply keeps its defaults.
 */
#include "scene/BeamEmitter.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/XMLNode.h"

#include <memory>

namespace format {

namespace {

// The current value goes in as the fallback, so a name the node lacks changes nothing.
void ReadNumber(const XMLNode* parent, const char* name, float& value)
{
    if (parent != nullptr)
        value = parent->GetFloat(name, value);
}

// Truncated; values no int holds (or no number at all) leave the count.
void ReadCount(const XMLNode* parent, const char* name, int& value)
{
    float number = float(value);
    ReadNumber(parent, name, number);
    // Not-a-number fails both comparisons. The limits lie within int, so the cast is defined: 2.9
    // becomes 2, while 3e9 keeps the old count.
    if (number > -2.0e9f && number < 2.0e9f)
        value = int(number);
}

void ReadColour(const XMLNode* parent, const char* name, float (&colour)[4])
{
    const XMLNode* node = parent != nullptr ? parent->Find(name) : nullptr;
    ReadNumber(node, "r", colour[0]);
    ReadNumber(node, "g", colour[1]);
    ReadNumber(node, "b", colour[2]);
    ReadNumber(node, "a", colour[3]);
}

// Needs a root that is not null; Read has checked it by then.
void ReadEnd(const XMLNode* root, const char* name, BeamEmitter::End& end)
{
    const XMLNode* node = root->Find(name);
    ReadNumber(node, "radius", end.radius);
    ReadColour(node, "color", end.color);
    ReadColour(node, "fade_to_color", end.fadeColor);
}

} // namespace

std::unique_ptr<BeamEmitter> BeamEmitter::Load(const String& fileName)
{
    std::unique_ptr<XMLNode> root(XMLNode::ParseFile(fileName));
    if (!root) {
        Log::Printf("format::BeamEmitter::Load : Failed to find/load XML file '%s'", fileName.c_str());
        return nullptr;
    }
    auto description = std::make_unique<BeamEmitter>();
    // A refused description is freed here with its partly filled fields.
    if (!description->Read(root.get()))
        return nullptr;
    return description;
}

bool BeamEmitter::Read(const XMLNode* root)
{
    if (root == nullptr || root->GetKind() != XMLNode::ELEMENT || root->GetName() != "beam_emitter") {
        Log::Write("format::BeamEmitter::Read : Not a sound token...");
        return false;
    }
    if (const XMLNode* node = root->Find("shader"))
        shader = node->GetValue();
    // The name is already stored when it is refused, so after false the object is only partly
    // filled.
    if (!CheckDataPath(shader, "format::BeamEmitter::Read"))
        return false;
    ReadCount(root, "beam_count", beamCount);
    const XMLNode* life = root->Find("time_to_live");
    ReadNumber(life, "base", timeToLiveBase);
    ReadNumber(life, "random", timeToLiveRandom);
    const XMLNode* lines = root->Find("lines");
    ReadCount(lines, "count", lineCount);
    ReadNumber(lines, "randomness", randomness);
    ReadEnd(root, "beam_start", beamStart);
    ReadEnd(root, "beam_end", beamEnd);
    return true;
}

} // namespace format
