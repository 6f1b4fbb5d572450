/*
 * Checks the pixels of a picture, read as packed numbers through GetPixel, first on new buffers
 * filled by hand and then on files loaded back from a scratch folder. Filling by hand pins the
 * packing without a decoder. Load gives a picture the caller owns, or null, so a loaded one goes
 * into a unique_ptr and is asserted before use.
 */
#include "render/Image.h"

#include "ImageFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ImageTest : public ::testing::Test {
protected:
    testing_support::TempFolder m_folder;
};

TEST(ImageBuffer, NewPictureIsZeroAndPixelsOutsideReadZero)
{
    Image rgb(4, 2, false);
    EXPECT_EQ(rgb.Width(), 4u);
    EXPECT_EQ(rgb.Height(), 2u);
    EXPECT_FALSE(rgb.HasAlpha());
    // A picture without alpha reads as opaque, so zeroed bytes give 255 in the low byte; outside
    // the picture even that is 0.
    EXPECT_EQ(rgb.GetPixel(3, 1), 0x000000FFu);
    EXPECT_EQ(rgb.GetPixel(4, 0), 0u);
    EXPECT_EQ(rgb.GetPixel(0, 2), 0u);

    Image rgba(2, 2, true);
    EXPECT_TRUE(rgba.HasAlpha());
    EXPECT_EQ(rgba.GetPixel(1, 1), 0u);
}

TEST(ImageBuffer, PixelPacksRedHighAndAlphaLow)
{
    Image rgb(2, 1, false);
    // Three bytes a pixel without alpha, so pixel (1, 0) starts at byte 3.
    unsigned char* p = rgb.Data() + 3;
    p[0] = 10;
    p[1] = 20;
    p[2] = 30;
    EXPECT_EQ(rgb.GetPixel(1, 0), 10u * 16777216u + 20u * 65536u + 30u * 256u + 255u);

    Image rgba(1, 1, true);
    rgba.Data()[0] = 1;
    rgba.Data()[1] = 2;
    rgba.Data()[2] = 3;
    rgba.Data()[3] = 4;
    EXPECT_EQ(rgba.GetPixel(0, 0), 0x01020304u);
}

TEST_F(ImageTest, RowsRunFromTheBottomOfThePictureUp)
{
    // Top row red green, bottom row blue white, stored top row first.
    const std::string path = m_folder / "quad.tga";
    // The first six numbers are the top row and come back at y 1; blue, the seventh to ninth, is
    // (0, 0).
    image_files::WriteTopDownTga(path, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    std::unique_ptr<Image> image(Image::Load(path.c_str()));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->HasAlpha());
    EXPECT_EQ(image->GetPixel(0, 0), 0x0000FFFFu);
    EXPECT_EQ(image->GetPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image->GetPixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(image->GetPixel(1, 1), 0x00FF00FFu);
}

TEST_F(ImageTest, OnlyThirtyTwoBitPicturesKeepTheirAlpha)
{
    const std::string rgba = m_folder / "a.png";
    const std::string rgb = m_folder / "b.png";
    // With unequal sides, (2, 4) is the last pixel, and a swapped width and height would put it
    // outside.
    ASSERT_TRUE(image_files::SaveFilled(rgba, 3, 5, {10, 20, 30, 40}));
    ASSERT_TRUE(image_files::SaveFilled(rgb, 3, 5, {10, 20, 30}));

    std::unique_ptr<Image> withAlpha(Image::Load(rgba.c_str()));
    ASSERT_TRUE(withAlpha);
    EXPECT_TRUE(withAlpha->HasAlpha());
    EXPECT_EQ(withAlpha->Width(), 3u);
    EXPECT_EQ(withAlpha->Height(), 5u);
    EXPECT_EQ(withAlpha->GetPixel(2, 4), 0x0A141E28u);

    std::unique_ptr<Image> without(Image::Load(rgb.c_str()));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->HasAlpha());
    EXPECT_EQ(without->GetPixel(2, 4), 0x0A141EFFu);
}

TEST_F(ImageTest, MissingOrUndecodableFilesGiveNoImage)
{
    EXPECT_EQ(Image::Load((m_folder / "none.png").c_str()), nullptr);
    const std::string junk = m_folder / "junk.png";
    testing_support::WriteWholeFile(junk, "this is not a picture at all");
    EXPECT_EQ(Image::Load(junk.c_str()), nullptr);
    const std::string empty = m_folder / "empty.tga";
    testing_support::WriteWholeFile(empty, "");
    EXPECT_EQ(Image::Load(empty.c_str()), nullptr);
}

} // namespace
