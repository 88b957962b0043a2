#include "desktop/AppIcon.h"

#include <gtest/gtest.h>

namespace
{
// Counts pixels that are fully transparent and fully opaque.
struct AlphaSpread
{
    int transparent = 0;
    int opaque = 0;
};

AlphaSpread MeasureAlpha(const wxImage& image)
{
    AlphaSpread spread;
    const unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
    {
        if (alpha[i] == wxIMAGE_ALPHA_TRANSPARENT)
            ++spread.transparent;
        else if (alpha[i] == wxIMAGE_ALPHA_OPAQUE)
            ++spread.opaque;
    }
    return spread;
}
}

TEST(AppIconTest, EmbeddedImagesDecodeAtTheirSizeWithAlpha)
{

    for (int size : {16, 32, 48})
    {
        SCOPED_TRACE(size);
        const wxImage image = LoadApplicationImage(size);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(size, image.GetWidth());
        EXPECT_EQ(size, image.GetHeight());
        ASSERT_TRUE(image.HasAlpha());

        // A shape on a clear background: losing the alpha channel, or a mask instead of it,
        // would leave one of these at zero.
        const AlphaSpread spread = MeasureAlpha(image);
        EXPECT_GT(spread.transparent, 0);
        EXPECT_GT(spread.opaque, size * size / 4);
        EXPECT_EQ(wxIMAGE_ALPHA_TRANSPARENT, image.GetAlpha(0, 0));
    }
}

TEST(AppIconTest, OtherSizesGiveNoImage)
{
    for (int size : {0, 24, 64, -16})
    {
        SCOPED_TRACE(size);
        EXPECT_FALSE(LoadApplicationImage(size).IsOk());
    }
}

// Without the App's start-up the PNG handler is missing; the loader must add it itself.
TEST(AppIconTest, DecodesWithoutHandlersRegisteredBeforehand)
{
    wxImage::CleanUpHandlers();
    ASSERT_EQ(nullptr, wxImage::FindHandler(wxBITMAP_TYPE_PNG));

    EXPECT_TRUE(LoadApplicationImage(32).IsOk());
    EXPECT_NE(nullptr, wxImage::FindHandler(wxBITMAP_TYPE_PNG));
}
