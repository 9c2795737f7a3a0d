#pragma once

#include "tweaks/SystemFinding.h"
#include "tweaks/SystemGroup.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QVBoxLayout;

namespace vantry {

class SystemAttentionStrip;
class SystemNavigationRow;

// The System page: the attention strip over the findings, one row per
// settings group that has settings on this desktop (its issue count), and
// the "Changed by Vantry" row with the number of changes. The ledger count
// and the subtitle are read afresh each time the page is drawn; the groups
// and findings are looked up when the page is shown and each time the app
// becomes active. A row hands its group (none: the ledger) to `open`.
class DesktopSystemView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopSystemView(std::function<void(std::optional<SystemGroup>)> open, QWidget* parent = nullptr);

    void refresh();
    // Draws the page again from what it holds and the ledger's count.
    void rebuild();

    const std::vector<SystemFinding>& findings() const { return findings_; }
    SystemAttentionStrip* strip() const { return strip_; }
    SystemNavigationRow* groupRow(SystemGroup group) const;
    SystemNavigationRow* ledgerRow() const { return ledgerRow_; }
    // The changes the ledger row counts: those still Vantry's (not put back
    // by the desktop since).
    std::size_t ledgerCount() const;

signals:
    void refreshed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> runRefresh(QPointer<DesktopSystemView> self);

    std::function<void(std::optional<SystemGroup>)> open_;
    std::vector<SystemFinding> findings_;
    std::set<SystemGroup> groupsWithRows_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    SystemAttentionStrip* strip_ = nullptr;
    std::vector<std::pair<SystemGroup, SystemNavigationRow*>> groupRows_;
    SystemNavigationRow* ledgerRow_ = nullptr;
};

}  // namespace vantry
