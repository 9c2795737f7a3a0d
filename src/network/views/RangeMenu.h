#pragma once

#include "network/NetHistoryRecords.h"
#include "ui/Binding.h"
#include "ui/views/VantryButton.h"

#include <vector>

class QMenu;

namespace vantry {

class KitText;

// The range picker of the traffic views: a capsule ("surface-fill") showing
// the current range's label and a chevron in "ink-body"; a click opens a
// menu of the offered ranges in order, titled by their labels, without a
// mark on the current one. Picking one writes it through the binding.
class RangeMenu : public VantryButton {
    Q_OBJECT
public:
    RangeMenu(std::vector<NetRange> ranges, Binding<NetRange> range, QWidget* parent = nullptr);

    // The label shown now; call after the range changed from outside.
    void refresh();
    QString shownLabel() const;
    QMenu* menu() const { return menu_; }
    // What a menu item does.
    void pick(NetRange range);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<NetRange> ranges_;
    Binding<NetRange> range_;
    KitText* label_;
    QMenu* menu_;
};

}  // namespace vantry
