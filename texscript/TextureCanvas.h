#pragma once
#include "core/String.h"
#include <cstdint>
#include <vector>

// One 8-bit RGB or RGBA picture with the procedural generators and filters of
// texture scripts. Pixel (x, y) starts at byte (width * y + x) * channels; x
// runs along a row. The pixels live in a plain byte buffer that the scripted
// texture unit uploads.
class TextureCanvas {
public:
    // Widest side a canvas accepts from script text.
    static constexpr int kMaxSide = 4096;
    // Size of the shared fluid grid.
    static constexpr int kFluidSize = 128;

    TextureCanvas() = default;

    // No picture afterwards.
    void Clear();
    // A zeroed picture; false (and no picture) for a side outside 1..kMaxSide.
    bool Create(int width, int height, const int& alpha);
    // The picture of an image file (content package or disk) through DevIL;
    // false, with no picture, when it cannot be read.
    bool Load(const String& fileName);

    bool HasImage() const { return m_width > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasAlpha() const { return m_alpha; }
    int Channels() const { return m_alpha ? 4 : 3; }
    const unsigned char* Pixels() const { return m_pixels.data(); }
    unsigned char* Pixels() { return m_pixels.data(); }
    // Moves the picture of `other` into this canvas; `other` is left empty.
    void TakeImage(TextureCanvas& other);

    // Low 8 bits of `value` into one channel; writes outside the picture
    // are dropped.
    void SetChannel(unsigned x, unsigned y, int channel, int value);
    // The texel as four floats (bytes / 255; alpha 1.0 without alpha).
    // Coordinates outside the picture wrap around, as a repeating texture.
    float* Sample(float out[4], int x, int y) const;
    // 3 x 3 and 5 x 5 weighted sums of Sample around (x, y).
    float* SmoothSample(float out[4], int x, int y) const;
    float* SuperSample(float out[4], int x, int y) const;

    // A 256 x 1 RGB colour palette of raised cosines.
    void CreateFringe();
    // Normalised grey value noise; nothing without a picture.
    void FillNoise(float persistence, int octaves);
    // The Julia set of c = a + b i (R = escape count times 10, G = B = 0).
    void FillJulia(float a, float b);
    // One step of the process-wide twirl of `source` into this canvas;
    // 0 (nothing done) when either side has no picture.
    int Twirl(const TextureCanvas& source);

    // Writes the picture through DevIL (format from the extension); false,
    // logged, when there is no picture or the file cannot be written.
    bool Save(const String& fileName) const;

    // Fluid: a new zeroed 128 x 128 RGB picture and a fresh seed of the
    // process-wide fluid (two program random numbers per cell).
    void InitFluid();
    // One step of the process-wide fluid, painted into R and G; false for a
    // canvas that is not 128 x 128.
    bool StepFluid();
    // The lit and shadowed size x size grey picture of a square height
    // picture (heights in the red byte); (lx, ly, lz) a unit light vector.
    // False, with the canvas unchanged, for a missing or non-square source.
    bool SelfShadow(const TextureCanvas& heights, float lx, float ly, float lz, int size, float ambient);

    // Unit normal of a height picture at (x, y); (0, 1, 0) at the border.
    static float* HeightNormal(float out[3], int x, int y, const TextureCanvas& heights);
    // True when the terrain blocks the way from P toward the light; `ray`
    // holds the light direction and a far target point. A vertical light
    // casts no shadow.
    static bool ShadowRay(const float P[3], const float ray[6], const unsigned char* pixels, int size, float scale,
                          int stride);

    // Process-wide twirl angle, and hooks that give tests a fresh process.
    static float TwirlAngle();
    static void ResetTwirl();
    static void ResetFluid();
    // Fluid densities of cell (x, y), for inspection.
    static float FluidU(int x, int y);
    static float FluidV(int x, int y);

    // Float to int by truncation that stays defined: NaN gives 0, values
    // beyond the int range give its ends.
    static int ToInt(float v);

private:
    unsigned char* Pixel(int x, int y) { return &m_pixels[(size_t(m_width) * y + x) * Channels()]; }
    const unsigned char* Pixel(int x, int y) const { return &m_pixels[(size_t(m_width) * y + x) * Channels()]; }

    std::vector<unsigned char> m_pixels;
    int m_width = 0;
    int m_height = 0;
    bool m_alpha = false;
};
