#pragma once

#include "disk/DiskHomeVerdict.h"
#include "disk/DiskLedger.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/VantryButton.h"

#include <QList>

#include <functional>

namespace vantry {

class CardSurface;
class CapacitySegmentBar;
class CoverageSegmentBar;
class DiskScanState;
class DiskServicing;

// The small pieces the Disk home is built from. Byte figures go through the
// disk pages' one formatter (a negative count reads as 0); every row is one
// element for assistive technology, named by its figures joined with ", ".

// A row that opens something: the whole row is the hit area, the button
// style with radius 12, hover shown, no press shrink, no wash inset.
class DiskRowButton : public VantryButton {
    Q_OBJECT
public:
    DiskRowButton(QWidget* content, const QString& spoken, std::function<void()> action, QWidget* parent = nullptr);

    // As narrow as its row can be (a sentence in it wraps), not as its one line.
    QSize minimumSizeHint() const override;
};

// A text action in one colour, on the button style's wash.
class DiskTextButton : public KitTextButton {
    Q_OBJECT
public:
    DiskTextButton(const QString& caption, const FontSpec& font, const Color& color, std::function<void()> action,
                   QWidget* parent = nullptr);

    Color captionColor() const override { return color_; }

private:
    Color color_;
};

// A card of radius 18 holding `rows` with no spacing, a divider at half
// opacity before every row but the first.
CardSurface* dividedCard(const QList<QWidget*>& rows);

// The file phrase of the rows: "<count> files" ("1 file" for one), its
// digits in `locale`'s number format (empty: the process's).
QString filePhrase(int count, const std::string& locale = {});

// The title of a way removed space comes back.
QString recoveryTileTitle(DiskRecovery recovery);
// The sentence about a concern of the files that need the user.
QString concernSentence(NeedsYouReason concern);

// "<bytes>  <recovery title> / <files>".
QWidget* recoveryShareRow(const RecoveryShare& share);
// "<bytes>  <files> / <concern sentence>".
QWidget* concernShareRow(const ConcernShare& share);
// A measured category: icon, title, share of what was measured, bytes and a
// chevron; opens the category. Without an action (its screen is not there)
// the row shows the same figures and leads nowhere.
QWidget* measuredPlaceRow(const MeasuredPlace& place, std::function<void()> action);
// "<n> places the system won't let Vantry into", their titles sorted,
// "Not measured"; opens the permission screen.
QWidget* lockedPlacesRow(const std::vector<DiskCategoryID>& places, std::function<void()> action);
// The coverage bar of the verdict: one segment per band, 26 tall.
CoverageSegmentBar* diskCoverageBar(const DiskHomeVerdict& verdict);
// The capacity bar of the ledger: removable, in use, reclaimable, available; 10 tall.
CapacitySegmentBar* diskCapacityBar(const DiskLedger& ledger);

// The disk menu of the home's toolbar: the selected disk's picture; a menu
// of the scannable disks and "All Disks…". Choosing a disk asks the disk
// service (when there is one) to select it; "All Disks…" runs `onChangeDisk`.
class VolumeMenu : public VantryButton {
    Q_OBJECT
public:
    VolumeMenu(DiskScanState& scan, std::function<DiskServicing*()> service, std::function<void()> onChangeDisk,
               QWidget* parent = nullptr);

    // The menu as it would open now (the caller owns it).
    QMenu* makeMenu();

private:
    DiskScanState& scan_;
    std::function<DiskServicing*()> service_;
    std::function<void()> onChangeDisk_;
};

}  // namespace vantry
