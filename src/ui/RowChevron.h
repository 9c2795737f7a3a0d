#pragma once

namespace vantry {

// The chevron a list row ends with: a disclosure chevron that turns down
// while its group is open, none (the column stays empty), or a leaf chevron
// that always points right.
class RowChevron {
public:
    enum class Kind { disclosure, none, leaf };

    static constexpr RowChevron disclosure(bool open) { return RowChevron(Kind::disclosure, open); }
    static constexpr RowChevron none() { return RowChevron(Kind::none, false); }
    static constexpr RowChevron leaf() { return RowChevron(Kind::leaf, false); }

    constexpr Kind kind() const { return kind_; }
    constexpr bool isOpen() const { return kind_ == Kind::disclosure && open_; }
    // Degrees the glyph is turned clockwise: 90 for an open disclosure, else 0.
    constexpr double rotation() const { return isOpen() ? 90 : 0; }

    friend constexpr bool operator==(const RowChevron&, const RowChevron&) = default;

private:
    constexpr RowChevron(Kind kind, bool open) : kind_(kind), open_(open) {}

    Kind kind_;
    bool open_;
};

}  // namespace vantry
