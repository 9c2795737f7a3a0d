#pragma once

#include "ui/Rgba.h"

#include <array>
#include <cstddef>
#include <optional>

namespace vantry {

// The colour a card is drawn in so that it stands off its ground by at least
// a small luminance step (contrast 1.065:1). A preferred colour that already
// stands off comes back made opaque; otherwise the card becomes the grey one
// step (1.0652) brighter than the ground, or darker where brighter cannot be
// had or the preferred colour is the darker one.
//
// Answers are memoised per pair of resolved colours in one shared memo of
// at most 256 pairs that forgets the least recently used, so a ground that
// animates cannot grow it without end.
class CardFill {
public:
    static constexpr std::size_t kMemoCapacity = 256;

    // Both colours already resolved for the current appearance.
    static Rgba fill(const Rgba& ground, const Rgba& preferred);

    // The rule alone, without the memo.
    static Rgba compute(const Rgba& ground, const Rgba& preferred);

    // What the memo holds for the pair, if anything.
    static std::optional<Rgba> memoised(const Rgba& ground, const Rgba& preferred);

    // The ground's linear components and the preferred colour's sRGB
    // components, as the memo keys them.
    struct Key {
        std::array<float, 3> ground;
        std::array<float, 3> preferred;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key key(const Rgba& ground, const Rgba& preferred);
};

}  // namespace vantry
