// CHal::GetPixelAspect: the first known size that is the frame size times 1
// to 4, its first row winning.
#include <gtest/gtest.h>

#include <climits>

#include "hal/hal.h"
#include "hal/hal_tables.h"

namespace {

TEST(PixelAspectTest, FrameSizes)
{
    const struct {
        int width, height, num, den;
    } cases[] = {
        {720, 486, 648, 720},
        {720, 480, 648, 720},
        {720, 576, 768, 720},
        {1440, 1080, 1920, 1440},
        {1280, 1080, 1920, 1280},
        {960, 720, 1280, 960},
        {1920, 1080, 1, 1},
        {1280, 720, 1, 1},
        {864, 486, 1, 1},
        {1024, 576, 1, 1},
        {960, 540, 1, 1},     // twice: 1920x1080
        {360, 243, 648, 720}, // twice: 720x486
        {240, 162, 648, 720}, // three times: 720x486
        {360, 288, 768, 720}, // twice: 720x576
        {480, 270, 1, 1},     // four times: 1920x1080
        {480, 360, 1280, 960},// twice 960x720 comes before three times 1440x1080
        {320, 270, 1920, 1280},// four times: 1280x1080
        {0, 0, 1, 1},
        {100, 100, 1, 1},
        {-720, -486, 1, 1},
        {-360, -243, 1, 1},
        // Twice these wraps to 720x486 in 32 bits.
        {INT_MIN + 360, INT_MIN + 243, 1, 1},
    };
    for (const auto& c : cases) {
        int out[2] = {-5, -5};
        EXPECT_EQ(CHal::GetPixelAspect(c.width, c.height, out), S_OK);
        EXPECT_EQ(out[0], c.num) << c.width << "x" << c.height;
        EXPECT_EQ(out[1], c.den) << c.width << "x" << c.height;
    }
    EXPECT_EQ(CHal::GetPixelAspect(720, 486, nullptr), E_INVALIDARG);
}

// The 16:9 rows of the three standard-definition sizes stand behind their 4:3
// rows and are never the answer.
TEST(PixelAspectTest, LaterRowsOfASizeAreNeverReturned)
{
    int found = 0;
    for (const PixelAspectRow& row : kPixelAspectTable) {
        int out[2];
        CHal::GetPixelAspect(row.width, row.height, out);
        const bool returned = out[0] == row.aspectNum && out[1] == row.aspectDen;
        const bool wide = row.aspectNum * 720 == row.aspectDen * 864 ||
                          row.aspectNum * 720 == row.aspectDen * 1024;
        EXPECT_NE(returned, wide) << row.width << "x" << row.height << " " << row.aspectNum;
        found += wide;
    }
    EXPECT_EQ(found, 3);
}

}  // namespace
