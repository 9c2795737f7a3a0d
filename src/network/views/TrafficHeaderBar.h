#pragma once

#include "network/NetHistoryRecords.h"
#include "ui/Binding.h"
#include "ui/views/SegmentBar.h"

#include <QWidget>

class QLineEdit;

namespace vantry {

class RangeMenu;

// The traffic chart's mode: per-app stacked areas, or the machine's download
// and upload as two lines.
enum class TrafficMode { stacked, line };

// The bar over the traffic monitor: a search field for apps and hosts (each
// keystroke goes to the monitor), the Stacked / Line switch and the range
// menu (5 minutes, an hour, 24 hours). It owns no state: it edits the
// monitor's through the bindings.
class TrafficHeaderBar : public QWidget {
    Q_OBJECT
public:
    TrafficHeaderBar(Binding<QString> query, Binding<TrafficMode> mode, Binding<NetRange> range,
                     QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    SegmentBar<TrafficMode>* modeSwitch() const { return modes_; }
    RangeMenu* rangeMenu() const { return ranges_; }

    // Shows the bindings' values after a change from outside.
    void refresh();

    static constexpr int kSearchMaxWidth = 320;

private:
    Binding<QString> query_;
    QLineEdit* search_;
    SegmentBar<TrafficMode>* modes_;
    RangeMenu* ranges_;
};

}  // namespace vantry
