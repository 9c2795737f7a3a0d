#pragma once

#include "ui/AnimationSpec.h"

#include <optional>
#include <vector>

class QBoxLayout;
class QWidget;

namespace vantry {

// A row leaving a list while the list closes over it: `parts` (the row and
// the separator drawn with it, already taken out of any layout but still the
// list's children) stand together at `index` of `layout` while their height
// shrinks to nothing with `animation`, and are then retired. Without an
// animation they are retired at once. Nothing is deleted under the event
// that led here (ChildSwap's rule). Main thread only.
class RowCollapse {
public:
    static void close(QBoxLayout& layout, int index, std::vector<QWidget*> parts,
                      std::optional<AnimationSpec> animation);

    // The object name of what stands in the list while it closes.
    static constexpr const char* kLeavingName = "leavingRow";
};

}  // namespace vantry
