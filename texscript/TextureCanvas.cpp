/*
 * Holds one byte picture and fills, samples, loads or saves it for texture scripts. Filtered reads
 * go through Sample, which turns bytes into floats and wraps coordinates. Twirl and the fluid keep
 * their state in statics shared by every canvas, so a step on one canvas changes what the next
 * step on another sees. InitFluid seeds the fluid and sizes the canvas that StepFluid then
 * advances. SelfShadow combines ShadowRay and HeightNormal.
 */
#include "texscript/TextureCanvas.h"

#include "core/FolderListings.h"
#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/Noise.h"
#include "core/Random.h"
#include "core/Vector3.h"

#include <IL/il.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kByteScale = 0.003921569f; // 1/255 as a single float

// Direction 0 means the angle is rising and 2 that it is falling; Twirl swings it between about -3
// and 3.
struct TwirlState {
    float angle = 0.0f;
    int direction = 0;
};
TwirlState& Twirling()
{
    static TwirlState state;
    return state;
}

constexpr int kCells = TextureCanvas::kFluidSize * TextureCanvas::kFluidSize;
// U and V are two densities per cell. nextU and nextV collect a step's result while neighbours
// still read the old densities; flow persists from one step to the next.
struct FluidState {
    float U[kCells] = {};
    float V[kCells] = {};
    float nextU[kCells] = {};
    float nextV[kCells] = {};
    float flow[kCells][2] = {};
};
FluidState& Fluid()
{
    static FluidState* state = new FluidState(); // lives for the whole process
    return *state;
}
inline int Cell(int x, int y) { return x * TextureCanvas::kFluidSize + y; }

Vector3 Unit(Vector3 v) { return v.Normalize(); }

// The remainder takes the sign of v, so a negative one is lifted by n: with n = 8, -1 becomes 7. n
// must not be zero, hence the picture checks in the callers.
int Wrap(int v, int n)
{
    int r = v % n;
    return r < 0 ? r + n : r;
}

} // namespace

int TextureCanvas::ToInt(float v)
{
    if (std::isnan(v))
        return 0;
    // As a float this literal rounds up to 2147483648, so the test catches exactly the values too
    // large for the cast.
    if (v >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return int(v);
}

void TextureCanvas::Clear()
{
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = m_height = 0;
    m_alpha = false;
}

bool TextureCanvas::Create(int width, int height, const int& alpha)
{
    Clear();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    m_width = width;
    m_height = height;
    m_alpha = alpha != 0;
    m_pixels.assign(size_t(width) * height * Channels(), 0);
    return true;
}

bool TextureCanvas::Load(const String& fileName)
{
    Clear();
    MemoryFile file;
    if (!file.Open(fileName))
        return false;
    ilInit();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    // Makes DevIL deliver the bottom row first, the same origin that Save registers.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    bool ok = ilLoadL(IL_TYPE_UNKNOWN, file.Data(), ILuint(file.Size())) != IL_FALSE;
    if (ok) {
        const bool alpha = ilGetInteger(IL_IMAGE_BITS_PER_PIXEL) >= 32;
        // Converting before the copy makes DevIL's bytes match the 3 or 4 channels Create
        // allocates, so m_pixels.size() is the right count to read from data.
        ok = ilConvertImage(alpha ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE) != IL_FALSE;
        const int width = ilGetInteger(IL_IMAGE_WIDTH), height = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILubyte* data = ilGetData();
        if (ok && data && Create(width, height, alpha ? 1 : 0))
            std::copy(data, data + m_pixels.size(), m_pixels.begin());
        else
            ok = false;
    }
    ilDeleteImages(1, &name);
    ilShutDown();
    return ok;
}

void TextureCanvas::TakeImage(TextureCanvas& other)
{
    if (&other == this)
        return;
    m_pixels = std::move(other.m_pixels);
    m_width = other.m_width;
    m_height = other.m_height;
    m_alpha = other.m_alpha;
    // HasImage goes by the width, which moving the vector does not reset.
    other.Clear();
}

void TextureCanvas::SetChannel(unsigned x, unsigned y, int channel, int value)
{
    // Negative coordinates cast to unsigned become huge and fail the same upper-bound test.
    if (x >= unsigned(m_width) || y >= unsigned(m_height) || channel < 0 || channel >= Channels())
        return;
    Pixel(int(x), int(y))[channel] = static_cast<unsigned char>(value & 0xff);
}

float* TextureCanvas::Sample(float out[4], int x, int y) const
{
    if (!HasImage()) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        return out;
    }
    const unsigned char* p = Pixel(Wrap(x, m_width), Wrap(y, m_height));
    out[0] = p[0] * kByteScale;
    out[1] = p[1] * kByteScale;
    out[2] = p[2] * kByteScale;
    out[3] = m_alpha ? p[3] * kByteScale : 1.0f;
    return out;
}

float* TextureCanvas::SmoothSample(float out[4], int x, int y) const
{
    float sum[4] = {}, s[4];
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // The centre 0.25, four sides of 0.125 and four corners of 0.0625 add up to 1, so a
            // uniform area keeps its value.
            const float w = (dx == 0 && dy == 0) ? 0.25f : (dx == 0 || dy == 0) ? 0.125f : 0.0625f;
            Sample(s, x + dx, y + dy);
            for (int k = 0; k < 4; ++k)
                sum[k] += s[k] * w;
        }
    std::copy(sum, sum + 4, out);
    return out;
}

float* TextureCanvas::SuperSample(float out[4], int x, int y) const
{
    float inner[4], border[4] = {}, s[4];
    SmoothSample(inner, x, y);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // Keeps just the outer ring, 25 - 9 = 16 texels, since SmoothSample covers the inner
            // nine. The ring shares a weight of 0.25 and the inner block has 0.75, again 1 in
            // total.
            if (std::abs(dx) != 2 && std::abs(dy) != 2)
                continue;
            Sample(s, x + dx, y + dy);
            for (int k = 0; k < 4; ++k)
                border[k] += s[k];
        }
    for (int k = 0; k < 4; ++k)
        out[k] = inner[k] * 0.75f + border[k] * (0.25f / 16.0f);
    return out;
}

void TextureCanvas::CreateFringe()
{
    Create(256, 1, 0);
    const float P = 1.5707964f;
    const float factors[3] = {0.16666667f, 0.2f, 0.25f};
    for (int i = 0; i < 256; ++i) {
        // Over the palette b covers 256 * 0.234375 = 60 turns; the factors 1/6, 1/5 and 1/4 turn
        // that into 10 cycles of red, 12 of green and 15 of blue. P shifts the sine by a quarter
        // turn, so entry 0 sits just under the peak and truncates to 254.
        const float b = float(i) * 0.234375f * 6.2831855f;
        for (int c = 0; c < 3; ++c) {
            const float argument = b * factors[c] + P;
            // The sine in double: the single-float sine rounds the first entry up to 255.
            Pixel(i, 0)[c] = static_cast<unsigned char>(int((std::sin(double(argument)) + 1.0) * 0.5 * 255.0));
        }
    }
}

void TextureCanvas::FillNoise(float persistence, int octaves)
{
    if (!HasImage())
        return;
    std::vector<float> values(size_t(m_width) * m_height);
    float lowest = 100000.0f, highest = -100000.0f;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            const float v = PerlinNoise2D(float(x), float(y), persistence, octaves);
            values[size_t(x) * m_height + y] = v;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    // All values equal: every grey is 0 (no division by a zero range).
    const float r = highest > lowest ? 1.0f / (highest - lowest) : 0.0f;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            const float v = values[size_t(x) * m_height + y];
            // The lowest value gives 0, the middle of the range 128 and the highest 256. Without
            // the cap, SetChannel would keep the low byte of 256 and paint the peak black.
            const int grey = std::min(255, ToInt((v - lowest) * r * 256.0f));
            for (int c = 0; c < 3; ++c)
                SetChannel(unsigned(x), unsigned(y), c, grey);
        }
}

void TextureCanvas::FillJulia(float a, float b)
{
    if (!HasImage())
        return;
    // Maps -1.5 to 0 and 1.5 to the width on both axes. For a width of 256, half is 128, scale is
    // about 85.33, and one step advances about one texel.
    const float half = float(m_width) * 0.5f;
    const float scale = half * 0.6666667f;
    const float step = 1.0f / scale;
    for (float cy = -1.5f; cy < 1.5f; cy += step) {
        const int py = ToInt(cy * scale + half);
        for (float cx = -1.5f; cx < 1.5f; cx += step) {
            const int px = ToInt(cx * scale + half);
            for (int c = 0; c < 3; ++c)
                SetChannel(unsigned(px), unsigned(py), c, 0);
            float zx = cx, zy = cy;
            int n = 0, red = 0;
            // Iterates z = z * z + c from the texel's own position. Leaving the circle of radius 2
            // in round 3 gives red 30, and in round 26 gives 260 & 0xff = 4. A point still inside
            // after 50 rounds ends with red 50.
            do {
                ++n;
                const float nx = zx * zx - zy * zy + a;
                zy = 2.0f * zx * zy + b;
                zx = nx;
                if (zx * zx + zy * zy >= 4.0f) {
                    red = (n * 10) & 0xff;
                    break;
                }
                red = n;
            } while (n < 50);
            SetChannel(unsigned(px), unsigned(py), 0, red);
        }
    }
}

int TextureCanvas::Twirl(const TextureCanvas& source)
{
    TwirlState& state = Twirling();
    // The angle moves before the picture checks, so a call that returns 0 has still advanced it.
    if (state.direction <= 0) {
        state.angle += 0.1f;
        if (state.angle > 3.0f)
            state.direction = 2;
    } else {
        state.angle -= 0.1f;
        if (state.angle < -3.0f)
            state.direction = 0;
    }
    if (!HasImage() || !source.HasImage())
        return 0;
    const int wo = m_width, ho = m_height, ws = source.m_width, hs = source.m_height;
    float c[4];
    for (int i = 0; i < wo; ++i)
        for (int j = 0; j < ho; ++j) {
            const float s = float(i) / float(wo), t = float(j) / float(ho);
            // The turn grows with the distance from the centre: at s = t = 0.5 alpha is 0 and the
            // matching source texel is taken. Source has to be another canvas, because pixels are
            // written while it is still being read.
            const float ds = 0.5f - s, dt = 0.5f - t;
            const float alpha = std::sqrt(ds * ds + dt * dt) * state.angle;
            const float ca = std::cos(alpha), sa = std::sin(alpha);
            const int xs = Wrap(ToInt(float(ws) * (s * ca - t * sa)), ws);
            const int ys = Wrap(ToInt(float(hs) * (t * ca + s * sa)), hs);
            source.Sample(c, xs, ys);
            unsigned char* p = Pixel(i, j);
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<unsigned char>(ToInt(c[k] * 255.0f) & 0xff);
        }
    return 1;
}

bool TextureCanvas::Save(const String& fileName) const
{
    if (!HasImage())
        return false;
    ilInit();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    ilEnable(IL_FILE_OVERWRITE); // re-run scripts save again over the first file
    bool ok = ilTexImage(ILuint(m_width), ILuint(m_height), 1, ILubyte(Channels()), m_alpha ? IL_RGBA : IL_RGB,
                         IL_UNSIGNED_BYTE, const_cast<unsigned char*>(m_pixels.data())) != IL_FALSE;
    // The rows are stored bottom-up, as they were loaded.
    ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);
    ok = ok && ilSaveImage(fileName.c_str()) != IL_FALSE;
    // A new file in a folder that lookups may have listed.
    FolderListings::Forget();
    ilDeleteImages(1, &name);
    ilShutDown();
    if (!ok)
        Log::Printf("TextureCanvas::Save : Unable to save '%s'", fileName.c_str());
    return ok;
}

void TextureCanvas::InitFluid()
{
    Create(kFluidSize, kFluidSize, 0);
    FluidState& f = Fluid();
    Random& random = Random::Program();
    for (int x = 0; x < kFluidSize; ++x)
        for (int y = 0; y < kFluidSize; ++y) {
            const int k = Cell(x, y);
            f.flow[k][0] = f.flow[k][1] = 0.0f;
            f.U[k] = 0.01f;
            f.V[k] = 0.02f;
            // The first draw goes to U for x < 64 and to V otherwise; the second does the same by
            // y. Cell (10, 100) with both draws 63 gets U of about 0.257 and V of about 0.267. The
            // next buffers need no reset, as StepFluid writes them before reading them.
            const float r1 = float(random.Next() % 64) * kByteScale;
            (x < 64 ? f.U[k] : f.V[k]) += r1;
            const float r2 = float(random.Next() % 64) * kByteScale;
            (y < 64 ? f.U[k] : f.V[k]) += r2;
        }
}

bool TextureCanvas::StepFluid()
{
    if (m_width != kFluidSize || m_height != kFluidSize) {
        Log::Write("TextureCanvas::StepFluid : The canvas is not 128 x 128");
        return false;
    }
    FluidState& f = Fluid();
    const int n = kFluidSize, last = kFluidSize - 1;
    // Emptying the border lets the flow passes visit interior cells alone and reach all four
    // neighbours without bounds checks. Whatever flowed into the border in the last step is
    // dropped here.
    for (int i = 0; i < n; ++i) {
        for (int k : {Cell(i, 0), Cell(i, last), Cell(0, i), Cell(last, i)})
            f.U[k] = f.V[k] = f.nextU[k] = f.nextV[k] = 0.0f;
    }
    // A cell without density carries nothing (and would divide by zero).
    const float kEmpty = 1e-6f;
    auto sum = [&](int x, int y) { return f.U[Cell(x, y)] + f.V[Cell(x, y)]; };
    // This pass sets the flows and starts the next densities. It must finish for the whole grid
    // before the following pass adds to neighbours, or it would overwrite what they had received.
    for (int x = 1; x < last; ++x)
        for (int y = 1; y < last; ++y) {
            const int k = Cell(x, y);
            const float s = sum(x, y);
            f.nextU[k] = f.U[k];
            f.nextV[k] = f.V[k];
            if (s <= kEmpty)
                continue;
            float& fx = f.flow[k][0];
            float& fy = f.flow[k][1];
            // Flow heads for the thinner neighbour with a tenth of the larger drop, and its sign
            // is the direction: s = 0.5 with 0.3 at x + 1 and 0.4 at x - 1 gives fx = 0.02. With
            // no thinner neighbour on this axis, the previous step's fx stays.
            const float ax = s - sum(x + 1, y), bx = s - sum(x - 1, y);
            if (ax > 0.0f || bx > 0.0f)
                fx = ax > bx ? 0.1f * ax : -0.1f * bx;
            const float ay = s - sum(x, y + 1), by = s - sum(x, y - 1);
            if (ay > 0.0f || by > 0.0f)
                fy = ay > by ? 0.1f * ay : -0.1f * by;
            if (fx != 0.0f && fy != 0.0f) {
                fy += 0.00001f;
                const float L = std::sqrt(fx * fx + fy * fy);
                // U and V leave in proportion to their share of s: with U = 0.3, V = 0.2 and L =
                // 0.05 they lose 0.03 and 0.02.
                f.nextU[k] = f.U[k] - f.U[k] * (1.0f / s) * L;
                f.nextV[k] = f.V[k] - f.V[k] * (1.0f / s) * L;
            }
        }
    for (int x = 1; x < last; ++x)
        for (int y = 1; y < last; ++y) {
            const int k = Cell(x, y);
            const float s = sum(x, y);
            if (s <= kEmpty)
                continue;
            const float q = 1.0f / s, u = f.U[k], v = f.V[k];
            const float fx = f.flow[k][0], fy = f.flow[k][1];
            // The sign of the flow picks the receiving neighbour and its size sets the amount,
            // split between U and V by their share of s.
            const int kx = fx >= 0.0f ? Cell(x + 1, y) : Cell(x - 1, y);
            const float gx = std::fabs(fx);
            f.nextU[kx] += q * u * gx;
            f.nextV[kx] += q * v * gx;
            const int ky = fy >= 0.0f ? Cell(x, y + 1) : Cell(x, y - 1);
            const float gy = std::fabs(fy);
            f.nextU[ky] += q * u * gy;
            f.nextV[ky] += q * v * gy;
        }
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int k = Cell(x, y);
            f.U[k] = std::clamp(f.nextU[k], 0.0f, 1.0f);
            f.V[k] = std::clamp(f.nextV[k], 0.0f, 1.0f);
            SetChannel(unsigned(x), unsigned(y), 0, ToInt(f.U[k] * 255.0f));
            SetChannel(unsigned(x), unsigned(y), 1, ToInt(f.V[k] * 255.0f));
            SetChannel(unsigned(x), unsigned(y), 2, 0);
        }
    return true;
}

float* TextureCanvas::HeightNormal(float out[3], int x, int y, const TextureCanvas& heights)
{
    const int w = heights.m_width, h = heights.m_height;
    // This also catches a canvas without a picture, where w and h are 0.
    if (x <= 0 || y <= 0 || x >= w - 1 || y >= h - 1) {
        out[0] = 0.0f;
        out[1] = 1.0f;
        out[2] = 0.0f;
        return out;
    }
    auto height = [&](int px, int py) { return float(heights.Pixel(px, py)[0]); };
    const Vector3 p0(float(x), height(x, y), float(y));
    const Vector3 pr(float(x + 1), height(x + 1, y), float(y));
    const Vector3 pl(float(x - 1), height(x - 1, y), float(y));
    const Vector3 pd(float(x), height(x, y + 1), float(y + 1));
    const Vector3 pu(float(x), height(x, y - 1), float(y - 1));
    // The operand order makes both normals point up: on flat ground (0, 0, 1) x (1, 0, 0) is (0,
    // 1, 0), and negating both edges for the opposite triangle gives the same. Together they take
    // in all four neighbours.
    const Vector3 nA = Unit(Vector3::Cross(Unit(pd - p0), Unit(pr - p0)));
    const Vector3 nB = Unit(Vector3::Cross(Unit(pu - p0), Unit(pl - p0)));
    const Vector3 n = Unit(Vector3::Lerp(nA, nB, 0.5f));
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return out;
}

// Walks from P over a size x size map with stride bytes per texel and compares the first byte of
// each texel reached with a ray height. P[1] must already be in scaled height units.
bool TextureCanvas::ShadowRay(const float P[3], const float ray[6], const unsigned char* pixels, int size, float scale,
                              int stride)
{
    const float horizontal = std::sqrt(ray[0] * ray[0] + ray[2] * ray[2]);
    if (!(horizontal > 1e-6f))
        return false; // a light from straight above casts no shadow
    const float sx = ray[0] / horizontal, sz = ray[2] / horizontal;
    float px = P[0] + sx, pz = P[2] + sz;
    if (px >= float(size - 1))
        return false;
    // Each step moves one texel horizontally, so the march leaves the map within 2 * size steps.
    for (int steps = 0; steps < 4 * size + 4; ++steps) {
        // With the upper bound of px tested before the loop and after each step, all four edges
        // are covered here, so the truncated indices stay within 0..size - 2.
        if (px <= 0.0f || pz >= float(size - 1) || pz <= 0.0f)
            return false;
        const float terrain = float(pixels[size_t(stride) * (size_t(size) * ToInt(pz) + ToInt(px))]) * scale;
        const float dx = P[0] - px, dz = P[2] - pz;
        const float along = std::sqrt(dx * dx + dz * dz);
        const float tx = px - ray[3], tz = pz - ray[5];
        const float toTarget = std::sqrt(tx * tx + tz * tz);
        const float rayHeight = P[1] + along * ray[4] / toTarget;
        if (terrain > rayHeight)
            return true;
        px += sx;
        pz += sz;
        if (px >= float(size - 1))
            return false;
    }
    return false;
}

bool TextureCanvas::SelfShadow(const TextureCanvas& heights, float lx, float ly, float lz, int size, float ambient)
{
    if (!heights.HasImage() || heights.m_width != heights.m_height || size != heights.m_width) {
        Log::Write("TextureCanvas::SelfShadow : The height image is missing or not square");
        return false;
    }
    // Painting a separate canvas lets heights be this very canvas, since its bytes are read until
    // the last texel.
    TextureCanvas result;
    if (!result.Create(size, size, 0))
        return false;
    const int stride = heights.Channels();
    const Vector3 L(lx, ly, lz);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const Vector3 P(float(x), float(heights.Pixel(x, y)[0]), float(y));
            const Vector3 T = P + L * 1000.0f;
            const float p[3] = {P.x, P.y, P.z};
            const float ray[6] = {lx, ly, lz, T.x, T.y, T.z};
            float v = ambient;
            if (!ShadowRay(p, ray, heights.Pixels(), size, 1.0f, stride)) {
                float n[3];
                HeightNormal(n, x, y, heights);
                const Vector3 normal = Unit(Vector3(n[0], n[1], n[2]));
                // The dot product is remapped from -1..1 to 0..1 before ambient is added: 0.8
                // becomes 0.9, and an ambient of 0.05 makes it 0.95, grey 242. A shadowed texel
                // gets ambient alone.
                v = std::min(1.0f, (Vector3::Dot(normal, L) + 1.0f) * 0.5f + ambient);
            }
            const int grey = ToInt(v * 255.0f) & 0xff;
            unsigned char* q = result.Pixel(x, y);
            q[0] = q[1] = q[2] = static_cast<unsigned char>(grey);
        }
    TakeImage(result);
    return true;
}

float TextureCanvas::TwirlAngle() { return Twirling().angle; }
void TextureCanvas::ResetTwirl() { Twirling() = TwirlState(); }
void TextureCanvas::ResetFluid() { Fluid() = FluidState(); }
// The mask wraps coordinates, so -1 reads cell 127; it depends on kFluidSize being 128.
float TextureCanvas::FluidU(int x, int y) { return Fluid().U[Cell(x & 127, y & 127)]; }
float TextureCanvas::FluidV(int x, int y) { return Fluid().V[Cell(x & 127, y & 127)]; }
