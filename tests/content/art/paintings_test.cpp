/*
 * Checks the numbered paintings for repeatable pixels, mutual difference, opacity, contrast, size
 * handling and titles. The fixture draws one square copy of each painting before its tests run,
 * and those tests compare or measure the shared copies. The remaining tests call make_painting or
 * painting_title directly, because they need other sizes or ids outside the valid range.
 */
#include "content/art/paintings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/content/art/art_test_util.hpp"

using namespace content::art;

namespace {

// Kept even, so that halving it splits a painting into four equal quarters.
constexpr int kSide = 96;

// Mean absolute channel difference (0..1) of two same-size textures.
double mean_difference(const engine::Texture2D& a, const engine::Texture2D& b) {
    // Alpha is left out. Black against white gives 1; the loop follows a's size, so b needs at
    // least as many pixels.
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        const engine::Color32 p = a.pixels()[i], q = b.pixels()[i];
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / (a.pixels().size() * 3.0 * 255.0);
}

class PaintingsTest : public ::testing::Test {
protected:
    // Drawn once for the whole suite: the checks below only read them.
    static void SetUpTestSuite() {
        // Ids start at 1 and slots at 0, so painting 1 sits in slot 0.
        for (int id = 1; id <= kPaintingCount; ++id) paintings_[id - 1] = make_painting(id, kSide, kSide);
    }
    static void TearDownTestSuite() {
        for (auto& p : paintings_) p.reset();
    }
    // Valid only between suite set-up and tear-down, for ids 1 to kPaintingCount; id 0 would wrap
    // to a huge index.
    static const engine::Texture2D& painting(int id) { return *paintings_[static_cast<std::size_t>(id - 1)]; }

private:
    static inline std::array<std::shared_ptr<engine::Texture2D>, kPaintingCount> paintings_;
};

TEST_F(PaintingsTest, SameIdAndSizeGiveTheSamePixelsEvenAfterOtherPaintings) {
    // The painting drawn in between is the next id, with the last one wrapping round to 1, and it
    // also has a different size.
    for (int id = 1; id <= kPaintingCount; ++id) {
        // Another painting in between would expose any state carried from call to call.
        make_painting(id % kPaintingCount + 1, 40, 30);
        const auto again = make_painting(id, kSide, kSide);
        EXPECT_TRUE(again->pixels() == painting(id).pixels()) << "painting " << id;
    }
}

TEST_F(PaintingsTest, EveryTwoPaintingsDifferSubstantially) {
    for (int a = 1; a <= kPaintingCount; ++a) {
        for (int b = a + 1; b <= kPaintingCount; ++b) {
            // 0.05 is an average gap of about 13 levels out of 255 per channel.
            EXPECT_GT(mean_difference(painting(a), painting(b)), 0.05) << "paintings " << a << " and " << b;
        }
    }
}

TEST_F(PaintingsTest, EveryPaintingIsFullyOpaque) {
    for (int id = 1; id <= kPaintingCount; ++id) {
        EXPECT_EQ(art_test::count_alpha_at_least(painting(id), 255), kSide * kSide) << "painting " << id;
    }
}

TEST_F(PaintingsTest, EveryPaintingHasManyColoursInEachQuarterAndRealContrast) {
    constexpr int h = kSide / 2;
    for (int id = 1; id <= kPaintingCount; ++id) {
        const engine::Texture2D& p = painting(id);
        // Colours are counted at 5 bits a channel, so shades that differ only in their low three
        // bits do not raise the count.
        EXPECT_GE(art_test::distinct_colours(p, 0, 0, kSide, kSide), 150u) << "painting " << id;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{h, 0}, std::pair{0, h}, std::pair{h, h}}) {
            EXPECT_GE(art_test::distinct_colours(p, x, y, x + h, y + h), 24u)
                << "painting " << id << " quarter at " << x << "," << y;
        }
        // Contrast is the standard deviation of luma, the root of the mean square minus the
        // squared mean. A flat picture gives about 0, half black and half white gives 0.5, and the
        // limit of 0.06 is about 15 levels.
        double sum = 0, sum2 = 0;
        for (const engine::Color32& c : p.pixels()) {
            const double l = (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255.0;
            sum += l;
            sum2 += l * l;
        }
        const double n = static_cast<double>(p.pixels().size());
        EXPECT_GT(std::sqrt(sum2 / n - (sum / n) * (sum / n)), 0.06) << "painting " << id << " is nearly flat";
    }
}

TEST(Paintings, HonourTheRequestedSizeForAnyShape) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{37, 91}, std::pair{120, 45}}) {
        const auto p = make_painting(7, w, h);
        EXPECT_EQ(p->width(), w);
        EXPECT_EQ(p->height(), h);
        EXPECT_EQ(art_test::count_alpha_at_least(*p, 255), w * h) << w << "x" << h;
    }
}

TEST(Paintings, NonSquareSizeShowsTheMiddleOfTheSquareComposition) {
    // A tall request crops the sides of the square layout evenly: its middle column matches
    // the square painting of the same height (up to the canvas grain, which is per pixel).
    const auto square = make_painting(2, 64, 64);
    const auto tall = make_painting(2, 32, 64);
    double diff = 0;
    for (int y = 0; y < 64; ++y) {
        // The tall picture loses (64 - 32) / 2 = 16 columns on each side, so its column 16 is
        // column 32 of the square.
        const engine::Color32 a = square->get_pixel32(32, y), b = tall->get_pixel32(16, y);
        diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    EXPECT_LT(diff / (64 * 3 * 255.0), 0.04);
}

TEST(Paintings, UnknownIdsAndBadSizesAreRejected) {
    // Each call has just one bad argument, so the expected exception type does not depend on which
    // check runs first.
    EXPECT_THROW(make_painting(0, 16, 16), std::out_of_range);
    EXPECT_THROW(make_painting(kPaintingCount + 1, 16, 16), std::out_of_range);
    EXPECT_THROW(make_painting(1, 0, 16), std::invalid_argument);
    EXPECT_THROW(make_painting(1, 16, -1), std::invalid_argument);
}

TEST(Paintings, EachHasItsOwnShortTitle) {
    std::set<std::string_view> titles;
    for (int id = 1; id <= kPaintingCount; ++id) {
        const std::string_view t = painting_title(id);
        EXPECT_FALSE(t.empty()) << id;
        EXPECT_LE(t.size(), 24u) << t;
        titles.insert(t);
    }
    EXPECT_EQ(titles.size(), static_cast<std::size_t>(kPaintingCount));
    // Unlike make_painting, the title lookup answers an unknown id with an empty string instead of
    // throwing.
    EXPECT_TRUE(painting_title(0).empty());
    EXPECT_TRUE(painting_title(kPaintingCount + 1).empty());
}

}  // namespace
