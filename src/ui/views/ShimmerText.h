#pragma once

#include "ui/views/KitText.h"

namespace vantry {

class Shimmer;

// A text that always shimmers: `content` in `base`, with the band of
// `highlight` sweeping over its glyphs while it can be seen and Reduce
// Motion is off. Assistive technology reads the text alone, once, as one
// element; the band adds nothing to it.
class ShimmerText : public KitText {
    Q_OBJECT
public:
    ShimmerText(const QString& content, const Color& base, const Color& highlight,
                const FontSpec& font = styleFont(TextStyle::body), QWidget* parent = nullptr);

    void setHighlight(const Color& highlight);
    Shimmer& shimmer() const { return *shimmer_; }

private:
    Shimmer* shimmer_;
};

}  // namespace vantry
