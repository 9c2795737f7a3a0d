#pragma once

#include "base/Dates.h"
#include "clean/SmartPlungeGroup.h"
#include "ui/views/CardSurface.h"
#include "ui/views/FollowsEnvironment.h"

#include <QPointer>

#include <functional>
#include <map>

class QHBoxLayout;
class QVBoxLayout;

namespace vantry {

class ChevronLink;
class Checkbox;
class CleanServicing;
class KitText;
class ModeStrip;

// The card that explains and sets up Quick Plunge, top to bottom: how often
// it runs by itself (Off, Daily, Weekly, Monthly) and what that means, the
// groups it may clear with what the last scan found in each and the allowed
// total, what it never touches, and the receipt of the last run with "See
// what it did". It reads the ledger and last scan of the clean service of
// its environment's services, redraws when either changes, and writes only
// the rhythm and the allowed groups back through that service; it never
// starts a run. Without services it shows the default ledger and its
// controls do nothing.
class QuickPlungePanel : public FollowsEnvironment<CardSurface> {
    Q_OBJECT
public:
    // `seeWhatItDid` opens the Clean page; `now` dates the receipt (the clock by default).
    explicit QuickPlungePanel(std::function<void()> seeWhatItDid, QWidget* parent = nullptr,
                              std::function<Date()> now = {});

    ModeStrip* rhythm() const { return rhythm_; }
    KitText* explanation() const { return explanation_; }
    KitText* total() const { return total_; }
    KitText* receipt() const { return receipt_; }
    KitText* regrown() const { return regrown_; }
    ChevronLink* link() const { return link_; }

    struct Row {
        QWidget* row = nullptr;
        Checkbox* box = nullptr;
        KitText* size = nullptr;
    };
    // The group rows, in the order shown.
    const std::vector<std::pair<SmartPlungeGroup, Row>>& rows() const { return rows_; }

    static constexpr double kCornerRadius = 30;
    static constexpr int kPadding = 20;
    static constexpr int kRowHeight = 34;

private slots:
    void refresh();

private:
    void watchServices() override;
    void rebuildRows(const std::vector<SmartPlungeGroup>& groups);

    std::function<void()> seeWhatItDid_;
    std::function<Date()> now_;
    CleanServicing* service_ = nullptr;
    QPointer<QObject> source_;
    ModeStrip* rhythm_ = nullptr;
    KitText* explanation_ = nullptr;
    KitText* total_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    std::vector<std::pair<SmartPlungeGroup, Row>> rows_;
    KitText* receipt_ = nullptr;
    KitText* regrown_ = nullptr;
    ChevronLink* link_ = nullptr;
};

}  // namespace vantry
