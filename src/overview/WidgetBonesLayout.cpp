#include "overview/WidgetBonesLayout.h"

#include "overview/StackLayout.h"

#include <algorithm>
#include <functional>

namespace vantry {

namespace {

using Bone = WidgetBonesLayout::Bone;

// One child of a vertical stack: how it lays out along the stack, and how
// it places its bones once its box (top and height) is known.
struct Child {
    StackChild axis;
    std::function<void(double top, double height)> place;
};

class Builder {
public:
    Builder(double width, double height) : width_(width), height_(height) {}

    std::vector<Bone> bones;

    void bone(double x, double y, double w, double h, double r) { bones.push_back({x, y, w, h, r}); }

    // A bone of fixed size at the leading edge.
    Child fixed(double w, double h, double r, double top = 0, double bottom = 0) {
        return {StackChild::fixed(h, top, bottom), [=, this](double y, double) { bone(0, y, w, h, r); }};
    }
    // A bone as wide as offered.
    Child fill(double h, double r, double top = 0, double bottom = 0) {
        return {StackChild::fixed(h, top, bottom), [=, this](double y, double) { bone(0, y, width_, h, r); }};
    }
    // A band along the card's bottom edge, from its left edge to its right edge.
    Child band(double h, double top = 0) {
        return {StackChild::fixed(h, top, -20), [=, this](double y, double) { bone(-20, y, width_ + 40, h, 0); }};
    }
    static Child spacer(double minimum) { return {StackChild::spacer(minimum), [](double, double) {}}; }

    // A label bone, a flexible spacer and a 40 square at the trailing edge.
    Child header() {
        return {StackChild::fixed(40), [this](double y, double) {
                    bone(0, y, 96, 15, 7);
                    bone(width_ - 40, y, 40, 40, 7);
                }};
    }
    Child label() { return fixed(96, 15, 7); }

    void column(const std::vector<Child>& children, double spacing) {
        std::vector<StackChild> axis;
        for (const Child& child : children) axis.push_back(child.axis);
        const auto slots = layoutStack(axis, height_, spacing);
        for (std::size_t i = 0; i < children.size(); ++i) children[i].place(slots[i].start, slots[i].length);
    }

    double width() const { return width_; }
    double height() const { return height_; }

private:
    double width_;
    double height_;
};

void split(Builder& b) {
    const double w = b.width();
    b.column({b.fixed(120, 40, 7), b.fixed(88, 14, 7, 5), Builder::spacer(0),
              {StackChild::fixed(15, 0, 8),
               [&b, w](double y, double) {
                   // Three marks spread by two equal spacers.
                   const double gap = std::max(w - 14 - 22 - 30, 0.0) / 2;
                   b.bone(0, y, 14, 15, 7);
                   b.bone(14 + gap, y, 22, 15, 7);
                   b.bone(14 + gap + 22 + gap, y, 30, 15, 7);
               }},
              b.band(26)},
             0);
}

void sentence(Builder& b, bool wide) {
    const double bar = wide ? 32 : 20;
    b.column({b.label(), Builder::spacer(10), b.fill(bar, 7), b.fixed(180, bar, 7)}, 6);
}

void list(Builder& b) {
    const double w = b.width();
    b.column({b.header(), b.fixed(130, 34, 7, 8), b.fill(3, 2, 10, 12),
              {StackChild::fixed(3 * 22 + 2 * 9),
               [&b, w](double y, double) {
                   for (int row = 0; row < 3; ++row) {
                       const double top = y + row * (22 + 9);
                       b.bone(0, top, 22, 22, 7);
                       b.bone(32, top + 4, std::max(w - 22 - 20 - 20, 0.0), 14, 7);
                       b.bone(w - 20, top + 5.5, 20, 11, 7);
                   }
               }},
              Builder::spacer(0)},
             0);
}

void ledger(Builder& b) {
    const double w = b.width();
    b.column({{StackChild::fixed(58),
               [&b, w](double y, double) {
                   b.bone(0, y, 58, 58, 7);
                   // Title and subtitle, centred against the picture.
                   const double top = y + (58 - (15 + 6 + 12)) / 2;
                   b.bone(58 + 9, top, 62, 15, 7);
                   b.bone(58 + 9, top + 15 + 6, 86, 12, 7);
                   b.bone(w - 40, y, 40, 40, 7);
               }},
              Builder::spacer(8), b.fixed(168, 40, 7, 0, 12), b.fill(48, 13), b.fixed(120, 14, 7, 12)},
             0);
}

void roster(Builder& b, double bar) {
    const double w = b.width();
    b.column({{StackChild::fixed(48),
               [&b, w](double y, double) {
                   b.bone(0, y, 48, 48, 24);
                   b.bone(w - 40, y, 40, 40, 7);
               }},
              Builder::spacer(8),
              {StackChild::fixed(52),
               [&b](double y, double) {
                   for (int i = 0; i < 3; ++i) b.bone(i * (52 - 11), y, 52, 52, 14);
               }},
              b.fixed(140, bar, 7, 10)},
             0);
}

void ranking(Builder& b, double bar) {
    const double w = b.width();
    b.column({b.label(), b.fill(bar, 7, 10), Builder::spacer(10),
              {StackChild::fixed(2 * 26 + 11),
               [&b, w](double y, double) {
                   for (int row = 0; row < 2; ++row) {
                       const double top = y + row * (26 + 11);
                       b.bone(0, top, 26, 26, 8);
                       b.bone(36, top + 6, 52, 14, 7);
                       const double fill = std::max(w - 26 - 52 - 48 - 3 * 10, 0.0);
                       b.bone(98, top + 10, fill, 6, 3);
                       b.bone(98 + fill + 10, top + 7, 48, 12, 7);
                   }
               }},
              b.band(9, 16)},
             0);
}

void dial(Builder& b) {
    const double w = b.width();
    b.column({b.label(),
              {StackChild::spacer(0),
               [&b, w](double y, double h) { b.bone((w - 132) / 2, y + (h - 132) / 2, 132, 132, 66); }},
              b.fixed(120, 22, 7)},
             0);
}

void statBlock(Builder& b) {
    const double w = b.width();
    b.column({b.header(), Builder::spacer(8), b.fixed(110, 40, 7, 0, 12), b.fill(1, 0),
              {StackChild::fixed(16 + 3 + 22, 13),
               [&b, w](double y, double) {
                   // Columns share the width, but none is narrower than its widest bone.
                   const double column = std::max(std::max(w - 2 * 10, 0.0) / 3, 62.0);
                   for (int i = 0; i < 3; ++i) {
                       const double x = i * (column + 10);
                       b.bone(x, y, 50, 16, 7);
                       b.bone(x, y + 16 + 3, 62, 22, 7);
                   }
               }}},
             0);
}

void trace(Builder& b, double bar) {
    b.column({b.label(), b.fill(bar, 7, 10), b.fixed(120, 18, 7, 6), Builder::spacer(0), b.band(124)}, 0);
}

void almanac(Builder& b, double bar, bool wide) {
    const double line = wide ? 20 : 14;
    const double radius = wide ? 5 : 3.5;
    const double spacing = wide ? 7 : 5;
    const double w = b.width();
    b.column({b.header(), b.fill(bar, 7, 10), b.fixed(210, 19, 7, 3), Builder::spacer(10),
              {StackChild::fixed(2 * line + spacing),
               [&b, w, line, radius, spacing](double y, double) {
                   b.bone(0, y, w, line, radius);
                   b.bone(0, y + line + spacing, w, line, radius);
               }}},
             0);
}

void proposal(Builder& b) {
    b.column({b.label(), Builder::spacer(8), b.fixed(110, 40, 7), b.fixed(150, 19, 7, 3, 14), b.band(52)}, 0);
}

void portrait(Builder& b, double bar) {
    // A text column beside a 200 square that lays out 34 narrower than it
    // draws: 4 towards the column and 30 past the trailing edge.
    const double pictureBox = 200 - 30 - 4;
    const double columnWidth = std::max(b.width() - 18 - pictureBox, 0.0);
    Builder text(columnWidth, b.height());
    text.column({text.fixed(200, 15, 7, 2), Builder::spacer(10), text.fill(bar, 7), text.fixed(150, bar, 7, 4),
                 text.fixed(160, 16, 7, 9, 2)},
                0);
    b.bones = std::move(text.bones);
    b.bone(columnWidth + 18 - 4, (b.height() - 200) / 2, 200, 200, 30);
}

}  // namespace

WidgetBonesLayout WidgetBonesLayout::of(WidgetArchetype archetype, double width, double height, bool wide) {
    Builder b(std::max(width, 0.0), std::max(height, 0.0));
    const double bar = wide ? 29 : 25;
    switch (archetype) {
        case WidgetArchetype::split: split(b); break;
        case WidgetArchetype::sentence:
        case WidgetArchetype::receipt: sentence(b, wide); break;
        case WidgetArchetype::list: list(b); break;
        case WidgetArchetype::ledger: ledger(b); break;
        case WidgetArchetype::roster: roster(b, bar); break;
        case WidgetArchetype::ranking: ranking(b, bar); break;
        case WidgetArchetype::dial: dial(b); break;
        case WidgetArchetype::statBlock: statBlock(b); break;
        case WidgetArchetype::trace: trace(b, bar); break;
        case WidgetArchetype::almanac: almanac(b, bar, wide); break;
        case WidgetArchetype::proposal: proposal(b); break;
        case WidgetArchetype::portrait: portrait(b, bar); break;
    }
    return {std::move(b.bones)};
}

}  // namespace vantry
