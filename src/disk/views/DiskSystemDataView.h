#pragma once

#include "disk/SystemDataBreakdown.h"
#include "ui/views/PageChrome.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;

namespace vantry {

class DiskScanState;
class DiskServicing;

// The card at the top of System Data: the total, a bar of what can be
// removed beside what is not included, and both sizes.
class DiskSystemDataBand : public QWidget {
    Q_OBJECT
public:
    explicit DiskSystemDataBand(const SystemDataBreakdown& breakdown, QWidget* parent = nullptr);

    // The two bar parts' widths across `width`, 2 apart.
    static std::pair<double, double> barWidths(std::int64_t removable, std::int64_t total, double width);
};

// One item of System Data: its symbol, title and sentence, its size, and
// "Review" for what can be removed, else what keeps it ("Required by the
// system" or "Not included").
QWidget* diskSystemDataRow(const SystemDataEntry& entry, std::function<void()> onReview);
// The right column's words of an item that cannot be reviewed; empty for one that can.
QString systemDataTreatment(SystemDataItem item);

// What the last walk measured under System Data, item by item, what can be
// offered for removal, and the quiet age that makes working files
// removable. While the disk is read again the figures dim and Stop takes
// the Review pill's place. Reads the disk scan state; every action goes to
// the disk service.
class DiskSystemDataView : public QWidget {
    Q_OBJECT
public:
    DiskSystemDataView(DiskScanState& scan, std::function<DiskServicing*()> service, QWidget* parent = nullptr);

    static QString subtitle(const DiskScanState& scan);
    // The page's toolbar: Stop while the disk is read again, else "Review
    // <size>" when something can be removed.
    PageChromeSlots toolbar();
    // The quiet-days choices, as the picker offers them.
    QMenu* makeQuietDaysMenu();

signals:
    // The subtitle or the toolbar changed.
    void chromeChanged();

private:
    void rebuild();

    DiskScanState& scan_;
    std::function<DiskServicing*()> service_;
    QPointer<QWidget> content_;
};

}  // namespace vantry
