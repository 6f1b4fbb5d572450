/*
 * Reads a text model into meshes, materials and bones, then turns the bones into a skeleton with
 * one baked pose per whole time step. Load drives a Reader, which hands out lines and keeps the
 * first fault, while a Scanner picks the fields out of each line. Load then checks the references
 * between sections, because materials and bones can follow the meshes that name them.
 * BuildSkeleton works on what Load left: it chains the bone transforms, bakes the keys and moves
 * the vertices into the space of their bones. It changes the vertices in place, so it must run
 * once after each successful Load.
 */
#include "core/MilkshapeModel.h"

#include "core/Decimal.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/MemoryFile.h"

#include <cfloat>
#include <climits>
#include <cstring>

namespace {

// Lines are read up to 255 characters, as the format's writer keeps them.
constexpr unsigned kLineCapacity = 256;

// A fixed set of blanks, so that parsing does not depend on the process's locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the fields of one line the way scanf patterns do: numbers skip the
// blanks before them and need nothing after them; text after the last
// field is ignored. Numbers are decimal in the C locale.
class Scanner {
public:
    // Keeps only the pointer: the zero-terminated text must stay unchanged for as long as the
    // scanner is used.
    explicit Scanner(const char* text) : m_p(text) {}

    // Answers false on a missing digit or a value outside int, with out untouched and the cursor
    // still before the number, though past the blanks.
    bool Int(int& out)
    {
        SkipSpace();
        const char* p = m_p;
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        if (*p < '0' || *p > '9')
            return false;
        long long value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p++ - '0');
            // One more than INT_MAX is let through here because the sign is not applied yet:
            // "-2147483648" must parse, while "2147483648" is refused by the range test below.
            // Stopping inside the loop also keeps a long run of digits from overflowing value.
            if (value > 1ll + INT_MAX)
                return false;
        }
        if (negative)
            value = -value;
        if (value > INT_MAX || value < INT_MIN)
            return false;
        out = int(value);
        m_p = p;
        return true;
    }
    bool Float(float& out)
    {
        SkipSpace();
        double value = 0.0;
        const char* end = nullptr;
        // The range is tested while the value is still a double, since converting one that a float
        // cannot hold is undefined.
        if (!cmn::ParseDecimal(m_p, value, &end) || value > FLT_MAX || value < -FLT_MAX)
            return false;
        out = float(value);
        m_p = end;
        return true;
    }
    // Stops at the first bad field; the elements before it have already been written.
    bool Floats(float* out, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Float(out[i]))
                return false;
        return true;
    }
    // The literal text at the current place, blanks not skipped.
    bool Literal(const char* text)
    {
        const size_t n = std::strlen(text);
        if (std::strncmp(m_p, text, n) != 0)
            return false;
        m_p += n;
        return true;
    }
    // A double quote, at least one other character, and a double quote.
    bool Quoted(String& out)
    {
        // Blanks are not skipped, so the quote must stand exactly at the cursor. From "Box" 0 1
        // this takes Box and leaves the cursor behind the closing quote, ready for Int. An empty
        // pair of quotes is refused, which OptionalName relies on to mean no name.
        if (*m_p != '"')
            return false;
        const char* start = m_p + 1;
        const char* close = std::strchr(start, '"');
        if (!close || close == start)
            return false;
        out = String(start, String::size_type(close - start));
        m_p = close + 1;
        return true;
    }

private:
    void SkipSpace()
    {
        while (IsSpace(*m_p))
            ++m_p;
    }

    const char* m_p;
};

// The word must start the line. "Meshes: 3" gives 3; the word without a number after it is no
// header, and Load then passes over the line. A negative count still matches here and is left to
// CheckCount.
bool Header(const char* line, const char* word, int& count)
{
    Scanner s(line);
    return s.Literal(word) && s.Int(count);
}

// One pass over the lines of a file, remembering the first fault.
class Reader {
public:
    // None lets Load go on; each other value has its own log message there.
    enum class Fault { None, End, Malformed, Count, Index, KeyTime };

    explicit Reader(MemoryFile& file) : m_file(file) { m_line[0] = '\0'; }

    // The next line, or null at the end.
    const char* NextLine() { return m_file.ReadLine(m_line, kLineCapacity); }
    // The next line a record needs; null (and the fault) at the end.
    const char* Require()
    {
        // The pointer leads into m_line, which the next read overwrites, so a line must be fully
        // scanned before another is asked for.
        const char* line = NextLine();
        if (!line)
            Fail(Fault::End);
        return line;
    }
    // Always answers false, so that a reader can record the fault and give up in one return
    // statement. Later faults do not replace the first, which is the one that gets logged.
    bool Fail(Fault fault)
    {
        if (m_fault == Fault::None) {
            m_fault = fault;
            // At the end of the file m_line still holds the line before, which is not at fault, so
            // no text is kept.
            m_faultLine = fault == Fault::End ? String() : String(m_line);
        }
        return false;
    }
    // A record count: not negative, within the cap, and no more records
    // than the bytes left could hold.
    bool CheckCount(int count)
    {
        // Every record takes at least one byte, so a count above the bytes left cannot be true.
        // With 40 bytes left, "Meshes: 500" is refused before any memory is set aside for it.
        // ReadLine never moves the cursor past the end, so the subtraction cannot wrap.
        const unsigned left = unsigned(m_file.Size()) - m_file.GetPosition();
        if (count < 0 || count > MilkshapeModel::kMaxCount || unsigned(count) > left)
            return Fail(Fault::Count);
        return true;
    }
    // A line "%d" holding a record count.
    bool CountLine(int& count)
    {
        const char* line = Require();
        if (!line)
            return false;
        Scanner s(line);
        if (!s.Int(count))
            return Fail(Fault::Malformed);
        return CheckCount(count);
    }

    Fault GetFault() const { return m_fault; }
    const String& FaultLine() const { return m_faultLine; }

private:
    MemoryFile& m_file;
    // A line that does not fit is handed out in pieces, the remainder coming back as the next
    // line.
    char m_line[kLineCapacity];
    Fault m_fault = Fault::None;
    String m_faultLine;
};

// Fills meshes the caller has already sized from the header. Each holds a group line, then
// vertices, normals and triangles, each list behind its own count line. The order matters:
// triangle indices are checked against the two lists read just before them.
bool ReadMeshes(Reader& reader, std::vector<MilkshapeMesh>& meshes)
{
    for (MilkshapeMesh& mesh : meshes) {
        const char* line = reader.Require();
        if (!line)
            return false;
        Scanner group(line);
        if (!group.Quoted(mesh.name) || !group.Int(mesh.flags) || !group.Int(mesh.material))
            return reader.Fail(Reader::Fault::Malformed);

        int count = 0;
        if (!reader.CountLine(count))
            return false;
        mesh.vertices.assign(size_t(count), MilkshapeVertex());
        for (MilkshapeVertex& v : mesh.vertices) {
            if (!(line = reader.Require()))
                return false;
            Scanner s(line);
            if (!s.Int(v.flags) || !s.Float(v.x) || !s.Float(v.y) || !s.Float(v.z) || !s.Float(v.u) ||
                !s.Float(v.v) || !s.Int(v.bone))
                return reader.Fail(Reader::Fault::Malformed);
        }

        if (!reader.CountLine(count))
            return false;
        mesh.normals.assign(size_t(count), Vector3());
        for (Vector3& n : mesh.normals) {
            if (!(line = reader.Require()))
                return false;
            Scanner s(line);
            if (!s.Float(n.x) || !s.Float(n.y) || !s.Float(n.z))
                return reader.Fail(Reader::Fault::Malformed);
        }

        if (!reader.CountLine(count))
            return false;
        mesh.triangles.assign(size_t(count), MilkshapeTriangle());
        const int vertexCount = int(mesh.vertices.size());
        const int normalCount = int(mesh.normals.size());
        for (MilkshapeTriangle& t : mesh.triangles) {
            if (!(line = reader.Require()))
                return false;
            Scanner s(line);
            if (!s.Int(t.flags) || !s.Int(t.vertices[0]) || !s.Int(t.vertices[1]) || !s.Int(t.vertices[2]) ||
                !s.Int(t.normals[0]) || !s.Int(t.normals[1]) || !s.Int(t.normals[2]) || !s.Int(t.smoothingGroup))
                return reader.Fail(Reader::Fault::Malformed);
            // Indices count from 0 within this mesh: with 4 vertices, 0 to 3 pass and 4 is a
            // fault.
            for (int i = 0; i < 3; ++i)
                if (t.vertices[i] < 0 || t.vertices[i] >= vertexCount || t.normals[i] < 0 ||
                    t.normals[i] >= normalCount)
                    return reader.Fail(Reader::Fault::Index);
        }
    }
    return true;
}

// A quoted file name, or anything else for none; the line must exist.
bool OptionalName(Reader& reader, String& name)
{
    const char* line = reader.Require();
    if (!line)
        return false;
    Scanner s(line);
    if (!s.Quoted(name))
        name.clear();
    return true;
}

// Each material takes nine lines: the name, four colours of four numbers, shininess, transparency
// and two texture names. The texture lines must be there even when they name nothing, or the next
// material would be read from the wrong line.
bool ReadMaterials(Reader& reader, std::vector<MilkshapeMaterial>& materials)
{
    for (MilkshapeMaterial& m : materials) {
        const char* line = reader.Require();
        if (!line)
            return false;
        if (!Scanner(line).Quoted(m.name))
            return reader.Fail(Reader::Fault::Malformed);
        for (float* colour : {m.ambient, m.diffuse, m.specular, m.emissive}) {
            if (!(line = reader.Require()))
                return false;
            if (!Scanner(line).Floats(colour, 4))
                return reader.Fail(Reader::Fault::Malformed);
        }
        for (float* value : {&m.shininess, &m.transparency}) {
            if (!(line = reader.Require()))
                return false;
            if (!Scanner(line).Float(*value))
                return reader.Fail(Reader::Fault::Malformed);
        }
        if (!OptionalName(reader, m.diffuseTexture) || !OptionalName(reader, m.alphaTexture))
            return false;
    }
    return true;
}

// Used for position and rotation keys alike; a count of 0 is valid and leaves the list empty. Only
// the upper limit of a time is checked, neither its sign nor the order of the keys.
bool ReadKeys(Reader& reader, std::vector<MilkshapeKey>& keys)
{
    int count = 0;
    if (!reader.CountLine(count))
        return false;
    keys.assign(size_t(count), MilkshapeKey());
    for (MilkshapeKey& k : keys) {
        const char* line = reader.Require();
        if (!line)
            return false;
        Scanner s(line);
        if (!s.Float(k.time) || !s.Float(k.x) || !s.Float(k.y) || !s.Float(k.z))
            return reader.Fail(Reader::Fault::Malformed);
        // The limit bounds the frames one bone can bake, since FramesOf takes its count from the
        // latest key time.
        if (k.time > MilkshapeModel::kMaxKeyTime)
            return reader.Fail(Reader::Fault::KeyTime);
    }
    return true;
}

// Each bone is a name line, a parent line, a line with flags, position and three angles, then its
// position keys and its rotation keys. The parent is kept as a name and looked up once all bones
// are read.
bool ReadBones(Reader& reader, std::vector<MilkshapeBone>& bones)
{
    for (MilkshapeBone& b : bones) {
        const char* line = reader.Require();
        if (!line)
            return false;
        if (!Scanner(line).Quoted(b.name))
            return reader.Fail(Reader::Fault::Malformed);
        if (!OptionalName(reader, b.parentName))
            return false;
        if (!(line = reader.Require()))
            return false;
        Scanner s(line);
        if (!s.Int(b.flags) || !s.Float(b.position.x) || !s.Float(b.position.y) || !s.Float(b.position.z) ||
            !s.Floats(b.rotation, 3))
            return reader.Fail(Reader::Fault::Malformed);
        if (!ReadKeys(reader, b.positionKeys) || !ReadKeys(reader, b.rotationKeys))
            return false;
    }
    return true;
}

} // namespace

// Built on the first call and the same object ever after, so a Load through it replaces the model
// for everyone who uses it.
MilkshapeModel& MilkshapeModel::Shared()
{
    static MilkshapeModel instance;
    return instance;
}

void MilkshapeModel::Clear()
{
    m_meshes.clear();
    m_materials.clear();
    m_bones.clear();
}

// Drops the old model first, so a file that cannot be opened leaves an empty one. A fault found
// later gives false with the parts read so far still held, until the next Clear or Load.
bool MilkshapeModel::Load(const String& fileName)
{
    Clear();
    MemoryFile file;
    if (!file.Open(fileName))
        return false;

    Reader reader(file);
    // The section readers' results are not looked at: a failure is recorded in the reader and ends
    // this loop.
    while (reader.GetFault() == Reader::Fault::None) {
        const char* line = reader.NextLine();
        if (!line)
            break;
        // Comment lines are skipped only here, between sections; inside a section every line is
        // taken as part of a record.
        if (line[0] == '/' && line[1] == '/')
            continue;
        int count = 0;
        // The sections may come in any order, and a repeated one replaces the earlier. Lines that
        // match no header are passed over.
        if (Header(line, "Meshes:", count)) {
            if (reader.CheckCount(count)) {
                m_meshes.assign(size_t(count), MilkshapeMesh());
                ReadMeshes(reader, m_meshes);
            }
        } else if (Header(line, "Materials:", count)) {
            if (reader.CheckCount(count)) {
                m_materials.assign(size_t(count), MilkshapeMaterial());
                ReadMaterials(reader, m_materials);
            }
        } else if (Header(line, "Bones:", count)) {
            if (reader.CheckCount(count)) {
                m_bones.assign(size_t(count), MilkshapeBone());
                ReadBones(reader, m_bones);
            }
        }
    }

    const char* name = fileName.c_str();
    switch (reader.GetFault()) {
    case Reader::Fault::None:
        break;
    case Reader::Fault::End:
        Log::Printf("MilkshapeModel::Load : Unexpected end of file '%s'", name);
        return false;
    case Reader::Fault::Malformed:
        Log::Printf("MilkshapeModel::Load : Malformed line '%s' in file '%s'", reader.FaultLine().c_str(), name);
        return false;
    case Reader::Fault::Count:
        Log::Printf("MilkshapeModel::Load : Bad count in line '%s' of file '%s'", reader.FaultLine().c_str(), name);
        return false;
    case Reader::Fault::Index:
        Log::Printf("MilkshapeModel::Load : Index out of range in line '%s' of file '%s'",
                    reader.FaultLine().c_str(), name);
        return false;
    case Reader::Fault::KeyTime:
        Log::Printf("MilkshapeModel::Load : Key time out of range in line '%s' of file '%s'",
                    reader.FaultLine().c_str(), name);
        return false;
    }

    // Materials and bones come after the groups, so their indices are
    // checked once everything is read.
    const int materialCount = int(m_materials.size());
    const int boneCount = int(m_bones.size());
    for (MilkshapeMesh& mesh : m_meshes) {
        // -1 stands for no material; with two materials, -1, 0 and 1 pass.
        if (mesh.material < -1 || mesh.material >= materialCount) {
            Log::Printf("MilkshapeModel::Load : Group '%s' has material %i out of range in file '%s'",
                        mesh.name.c_str(), mesh.material, name);
            return false;
        }
        // A bone index that names no bone leaves the vertex where it is: it
        // is a vertex without a bone.
        for (MilkshapeVertex& v : mesh.vertices)
            if (v.bone < -1 || v.bone >= boneCount)
                v.bone = -1;
    }
    // A parent must come before its children: the skeleton is built in
    // list order. A parent name that names no bone makes a root.
    for (int i = 0; i < boneCount; ++i) {
        const int parent = FindBone(m_bones[size_t(i)].parentName);
        // Equality catches a bone that names itself as its parent. A root gives -1 and passes.
        if (parent >= i) {
            Log::Printf("MilkshapeModel::Load : Bone '%s' does not follow its parent '%s' in file '%s'",
                        m_bones[size_t(i)].name.c_str(), m_bones[size_t(i)].parentName.c_str(), name);
            return false;
        }
    }
    // A file without any mesh counts as a failure, though nothing is logged for it.
    return !m_meshes.empty();
}

// Names are compared exactly and the first match wins, so of several bones with one name only the
// first can be a parent. An empty name finds nothing, even if a bone had one.
int MilkshapeModel::FindBone(const String& name) const
{
    if (name.empty())
        return -1;
    for (size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name)
            return int(i);
    return -1;
}

// Takes the latest time over both kinds of keys, whatever their order, and drops the fraction: a
// last key at 30.7 gives 30 frames. No keys, or none as late as 1, gives 0.
long long MilkshapeModel::FramesOf(const MilkshapeBone& bone)
{
    float last = 0.0f;
    for (const MilkshapeKey& k : bone.positionKeys)
        last = k.time > last ? k.time : last;
    for (const MilkshapeKey& k : bone.rotationKeys)
        last = k.time > last ? k.time : last;
    if (last > kMaxKeyTime)
        last = kMaxKeyTime;
    return static_cast<long long>(last);
}

bool MilkshapeModel::BuildSkeleton()
{
    if (m_bones.empty())
        return true;
    // Every bone bakes up to its last key's time: many bones with late keys
    // would ask for gigabytes.
    long long frames = 0;
    for (const MilkshapeBone& bone : m_bones)
        frames += FramesOf(bone);
    // Tested before anything is changed, so a refusal leaves the bones and vertices as Load made
    // them.
    if (frames > kMaxBakedFrames) {
        Log::Printf("MilkshapeModel::BuildSkeleton : %i bones would bake %lld frames, more than %i",
                    static_cast<int>(m_bones.size()), frames, kMaxBakedFrames);
        return false;
    }
    for (size_t i = 0; i < m_bones.size(); ++i) {
        MilkshapeBone& bone = m_bones[i];
        Matrix3 r;
        r.SetEuler(bone.rotation[0], bone.rotation[1], bone.rotation[2]);
        bone.local.SetIdentity();
        bone.local.SetRotation(r);
        // Elements 12 to 14 hold the translation.
        bone.local.m[12] = bone.position.x;
        bone.local.m[13] = bone.position.y;
        bone.local.m[14] = bone.position.z;
        // The bone's position and angles are relative to its parent, so its global transform is
        // the parent's global combined with its own local one.
        const int parent = FindBone(bone.parentName);
        // Only a parent already built counts (Load refuses any other).
        if (parent < 0 || size_t(parent) >= i)
            bone.global = bone.local;
        else
            m_bones[size_t(parent)].global.Multiply(bone.global, bone.local);
        BakeKeys(bone);
    }
    const int boneCount = int(m_bones.size());
    // Needs the global transform of every bone, hence a second pass. With an unturned bone at x =
    // 10, a vertex at x = 12 is stored as 2, and applying the bone's transform puts it back.
    for (MilkshapeMesh& mesh : m_meshes)
        for (MilkshapeVertex& v : mesh.vertices) {
            if (v.bone < 0 || v.bone >= boneCount)
                continue;
            // The inverse of the bone's bind transform (its rotation is
            // orthonormal).
            Vector3 p(v.x, v.y, v.z);
            p.InverseTransform(m_bones[size_t(v.bone)].global);
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
        }
    return true;
}

// Gives every whole time step a pose, so that none has to be searched for among the keys later.
// Any earlier frames are replaced.
void MilkshapeModel::BakeKeys(MilkshapeBone& bone) const
{
    bone.frames.assign(size_t(FramesOf(bone)), MilkshapeFrame());

    for (size_t j = 0; j < bone.frames.size(); ++j) {
        // Frame 0 is the pose at time 1, so a last key at 30 fills frames 0 to 29 and the final
        // frame falls on that key.
        const float t = float(j + 1);
        MilkshapeFrame& frame = bone.frames[j];
        int i0 = 0, i1 = 0;
        float f = 0.0f;
        // A kind without keys contributes no offset and no turn.
        if (FindKeys(bone.positionKeys, t, i0, i1, f)) {
            const MilkshapeKey& a = bone.positionKeys[size_t(i0)];
            const MilkshapeKey& b = bone.positionKeys[size_t(i1)];
            // A straight blend: values 4 and 8 with f = 0.25 give 5.
            frame.position.Set(a.x * (1.0f - f) + b.x * f, a.y * (1.0f - f) + b.y * f, a.z * (1.0f - f) + b.z * f);
        }
        // Rotation keys have times of their own, so the search is repeated. The angles are turned
        // into quaternions first, because blending each angle by itself would not give an even
        // turn between the two poses.
        if (FindKeys(bone.rotationKeys, t, i0, i1, f)) {
            const MilkshapeKey& a = bone.rotationKeys[size_t(i0)];
            const MilkshapeKey& b = bone.rotationKeys[size_t(i1)];
            Quaternion qa, qb;
            qa.FromEuler(Vector3(a.x, a.y, a.z));
            qb.FromEuler(Vector3(b.x, b.y, b.z));
            frame.rotation = Quaternion::Slerp(qa, qb, f);
        }
    }
}

// Finds the keys around t and how far t lies between them. With keys at 1, 10 and 20, t = 5 gives
// i0 = 0, i1 = 1 and (5 - 1) / (10 - 1), about 0.44. At t = 10 both searches settle on key 1 and
// the fraction stays 0. Before the first key both are 0, so that key's value is held.
bool MilkshapeModel::FindKeys(const std::vector<MilkshapeKey>& keys, float t, int& i0, int& i1, float& fraction)
{
    const int n = int(keys.size());
    if (n == 0)
        return false;
    // The key before t: the one ahead of the first key later than t; from
    // the last key's time on, the last key itself (never extrapolated).
    i0 = n - 1;
    for (int k = 1; k < n; ++k)
        if (keys[size_t(k)].time > t) {
            i0 = k - 1;
            break;
        }
    // The key after t: the one behind the last key earlier than t.
    i1 = 0;
    for (int k = n - 2; k >= 0; --k)
        if (keys[size_t(k)].time < t) {
            i1 = k + 1;
            break;
        }
    // Matters when the last keys share a time: with 10, 20, 20 and t = 20 the search above stops
    // at key 1, and this makes the last key count.
    if (i0 >= n - 1 && t >= keys[size_t(n - 1)].time)
        i1 = i0;
    fraction = 0.0f;
    const float span = keys[size_t(i1)].time - keys[size_t(i0)].time;
    // Two keys at the same time have a span of 0; skipping the division leaves the fraction at 0,
    // which selects i0 alone.
    if (i0 != i1 && span != 0.0f) {
        fraction = (t - keys[size_t(i0)].time) / span;
        // Keys in time order already give 0 to 1; the clamp holds the blend between its two keys
        // when the times are out of order.
        fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    }
    return true;
}
