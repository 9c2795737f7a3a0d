#pragma once

#include "running/AppAccentHistogram.h"

#include <QIcon>
#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// An app's accent colour from its icon, once per bundle path for the life of
// the process (a path whose icon has none keeps that answer too). The icon
// is drawn over 32 × 32 sRGB pixels, premultiplied with alpha last, and read
// back un-premultiplied. Main thread.
class AppAccentSampling {
public:
    static constexpr int kSide = 32;

    // The pixels of `image` drawn over the 32 × 32 square; nothing for a null image.
    static std::vector<AppAccentHistogram::Pixel> samplePixels(const QImage& image);
    static std::vector<AppAccentHistogram::Pixel> samplePixels(const QIcon& icon);

    // The accent of the app at `bundlePath`, from the cache or from its icon
    // (the shared app icon: the remembered one of an app that is gone).
    static std::optional<AppAccent> forBundlePath(const std::string& bundlePath);

    // Where the icons come from (tests); none: the shared app icon.
    using IconSource = std::function<QIcon(const std::string& bundlePath)>;
    static void setIconSource(IconSource source);
    // Forgets every accent asked for so far (tests).
    static void forgetAll();
};

}  // namespace vantry
