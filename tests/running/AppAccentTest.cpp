// An app's accent colour from its icon: the hue that most of the icon's
// colour falls in, fitted so white text reads on it; greys, faint pixels and
// an empty icon give none. Each path's icon is looked at once.
#include "running/AppAccentHistogram.h"
#include "running/views/AppAccentSampling.h"
#include "support/TestEnvironment.h"
#include "ui/ColorMath.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

namespace vantry {
namespace appAccentTest {
namespace {

using Pixel = AppAccentHistogram::Pixel;

std::vector<Pixel> repeated(Pixel pixel, int times) { return std::vector<Pixel>(static_cast<std::size_t>(times), pixel); }

std::vector<Pixel> joined(std::vector<Pixel> a, const std::vector<Pixel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

double contrastOnWhite(const AppAccent& accent) {
    return contrastRatio(luminance(hsbToRGB(accent.hue, accent.saturation, accent.brightness)), 1.0);
}

const Pixel kBlue{0, 0, 1, 1};
const Pixel kYellow{1, 1, 0, 1};
const Pixel kRed{1, 0, 0, 1};

TEST(AppAccentHistogram, NoColourNoAccent) {
    const struct {
        const char* name;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"no pixels", {}},
        {"greys", joined(repeated({0.5, 0.5, 0.5, 1}, 40), repeated({0.2, 0.2, 0.2, 1}, 40))},
        {"black and white", joined(repeated({0, 0, 0, 1}, 40), repeated({1, 1, 1, 1}, 40))},
        // Saturation 0.1 and brightness 0.1: too pale and too dark to count.
        {"pale", repeated({1, 0.95, 0.9, 1}, 40)},
        {"dark", repeated({0.1, 0, 0, 1}, 40)},
        {"faint", repeated({0, 0, 1, 0.4}, 40)},
        {"half visible", repeated({0, 0, 1, 0.5}, 40)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(AppAccentHistogram::accent(c.pixels)) << c.name;
    }
}

TEST(AppAccentHistogram, TheHeaviestHueReadsOnWhite) {
    // Blue keeps its hue and brightness and gives up saturation.
    const auto blue = AppAccentHistogram::accent(repeated(kBlue, 30));
    ASSERT_TRUE(blue);
    EXPECT_NEAR(blue->hue, 2.0 / 3, 1e-9);
    EXPECT_EQ(blue->brightness, 1);
    EXPECT_LT(blue->saturation, 1);
    EXPECT_NEAR(contrastOnWhite(*blue), 3.25, 1e-3);
    EXPECT_EQ(blue->dominance, 1);
    // Yellow keeps its hue and saturation and is darkened.
    const auto yellow = AppAccentHistogram::accent(repeated(kYellow, 30));
    ASSERT_TRUE(yellow);
    EXPECT_NEAR(yellow->hue, 1.0 / 6, 1e-9);
    EXPECT_EQ(yellow->saturation, 1);
    EXPECT_LT(yellow->brightness, 1);
    EXPECT_NEAR(contrastOnWhite(*yellow), 3.25, 1e-3);

    // Three blue pixels to one red: blue, holding three quarters of the weight;
    // grey and faint pixels weigh nothing.
    auto mixed = joined(repeated(kBlue, 3), repeated(kRed, 1));
    mixed = joined(mixed, joined(repeated({0.5, 0.5, 0.5, 1}, 9), repeated({1, 0, 0, 0.3}, 9)));
    const auto most = AppAccentHistogram::accent(mixed);
    ASSERT_TRUE(most);
    EXPECT_NEAR(most->hue, 2.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(most->dominance, 0.75);
    // Equal weights: the lower bin (red, bin 0) wins over blue (bin 24).
    const auto tie = AppAccentHistogram::accent(joined(repeated(kBlue, 5), repeated(kRed, 5)));
    ASSERT_TRUE(tie);
    EXPECT_NEAR(tie->hue, 0, 1e-9);
    EXPECT_DOUBLE_EQ(tie->dominance, 0.5);
    // A magenta just below red's end of the circle lies in the last bin.
    const auto rose = AppAccentHistogram::accent(repeated({1, 0, 0.05, 1}, 5));
    ASSERT_TRUE(rose);
    EXPECT_NEAR(rose->hue, 1 - 0.05 / 6, 1e-9);
}

TEST(AppAccentSampling, ThePixelsAreReadBackUnpremultiplied) {
    test::ensureApp();
    // Left half opaque blue, right half red at half alpha, over 64 × 64.
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) image.setPixelColor(x, y, x < 32 ? QColor(0, 0, 255) : QColor(255, 0, 0, 128));
    }
    const auto pixels = AppAccentSampling::samplePixels(image);
    ASSERT_EQ(pixels.size(), 32u * 32u);
    int blue = 0, red = 0;
    for (const auto& pixel : pixels) {
        if (pixel.alpha == 1 && pixel.blue == 1 && pixel.red == 0) ++blue;
        if (std::abs(pixel.alpha - 0.5) < 0.01 && std::abs(pixel.red - 1) < 0.01 && pixel.blue == 0) ++red;
    }
    EXPECT_EQ(blue, 16 * 32);
    EXPECT_EQ(red, 16 * 32);
    EXPECT_TRUE(AppAccentSampling::samplePixels(QImage()).empty());
    EXPECT_TRUE(AppAccentSampling::samplePixels(QIcon()).empty());
}

TEST(AppAccentSampling, EachPathsIconIsLookedAtOnce) {
    test::ensureApp();
    AppAccentSampling::forgetAll();
    std::map<std::string, int> looks;
    AppAccentSampling::setIconSource([&](const std::string& path) {
        ++looks[path];
        QPixmap picture(48, 48);
        picture.fill(path == "/Apps/Grey.app" ? QColor(128, 128, 128) : QColor(0, 0, 255));
        return QIcon(picture);
    });
    for (int round = 0; round < 3; ++round) {
        const auto blue = AppAccentSampling::forBundlePath("/Apps/Blue.app");
        ASSERT_TRUE(blue);
        EXPECT_NEAR(blue->hue, 2.0 / 3, 1e-9);
        EXPECT_FALSE(AppAccentSampling::forBundlePath("/Apps/Grey.app"));
    }
    EXPECT_EQ(looks, (std::map<std::string, int>{{"/Apps/Blue.app", 1}, {"/Apps/Grey.app", 1}}));
    AppAccentSampling::setIconSource({});
    AppAccentSampling::forgetAll();
}

}  // namespace
}  // namespace appAccentTest
}  // namespace vantry
