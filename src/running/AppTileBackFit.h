#pragma once

#include "base/Rect.h"

#include <vector>

namespace vantry {

// Where the parts of a turned tile go in the box the card gives its back, so
// that every button is whole inside it at every size the board makes. The
// actions come first: a row of pills beside the details button, or, where
// one row is too narrow, the last pill and the details button under the
// others; on a half tile, round symbol pills where the words do not fit
// beside the icon. What the tile says fills the room left above them, block
// by block: a block that does not fit whole keeps the lines that fit (cut at
// its tail), and the blocks after it are left out. Plain numbers, no
// drawing: the back measures its texts and places its widgets by the answer.
struct AppTileBackFit {
    // One block of what the tile says, top to bottom: its inset above it,
    // one line's height and how many lines it takes at the width.
    struct Block {
        double topInset = 0;
        double lineHeight = 0;
        int lines = 1;
    };

    struct Regular {
        double width = 0;
        double height = 0;
        double nameHeight = 0;      // the name line's least height
        double nameInset = 0;       // its leading inset (the icon sits there)
        double menuSide = 0;        // 0 without the menu
        std::vector<double> pills;  // natural widths, Resume before Quit
        bool pillFills = false;     // a lone pill takes the row beside the details button
        double pillHeight = 26;
        double detailsSide = 22;
        double gap = 6;             // between the row's parts, and between two rows
        double spacer = 6;          // the least room between what the tile says and the actions
        std::vector<Block> blocks;
    };

    struct Compact {
        double width = 0;
        double height = 0;
        double inset = 0;          // leading: the icon's room
        double menuSide = 0;       // 0 without the menu
        double menuGap = 4;
        double pillWidth = 0;      // the labelled pill's natural width; 0 without a pill
        double pillHeight = 22;
        double symbolSide = 22;    // the round symbol pill
        double detailsSide = 20;
        double gap = 5;
        double captionLineHeight = 0;
        int captionLines = 1;      // at the width left beside the icon and the menu
        double captionGap = 4;
    };

    struct Placed {
        Rect name;                   // empty on a compact back
        Rect menu;                   // empty without the menu
        std::vector<Rect> pills;     // in the input's order
        bool symbolPills = false;    // the pills show their symbol, not their word
        Rect details;
        int rows = 1;                // rows of actions
        std::vector<int> lines;      // per block, 0 where left out; on a compact back the caption's
        std::vector<Rect> blocks;
        // Every action is whole inside the box.
        bool fits = true;
    };

    static Placed regular(const Regular& back);
    static Placed compact(const Compact& back);
};

}  // namespace vantry
