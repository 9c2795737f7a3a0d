#pragma once

#include "browsers/BrowserInventory.h"
#include "browsers/views/BrowserPageContext.h"

#include <QWidget>

#include <utility>
#include <vector>

namespace vantry {

class ClearScrollArea;
class KitText;
class RescanButton;

// One profile's row: its avatar (amber when not opened in months), its name
// and detail line, and its extension count unless that is 0. Hover draws
// the kit's row plate.
class BrowserProfileRow : public QWidget {
    Q_OBJECT
public:
    BrowserProfileRow(const BrowserProfile& profile, bool stale, Date now, QWidget* parent = nullptr);
    bool isStale() const { return stale_; }
    // The detail line as shown, "" without one; the count as shown, "" without one.
    const QString& detailText() const { return detail_; }
    const QString& countText() const { return count_; }
    std::string avatarSymbol() const { return symbol_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool stale_;
    bool hovering_ = false;
    QString detail_;
    QString count_;
    std::string symbol_;
};

// The "Profiles" page: every browser's profiles with the account each is
// signed in to, the one in use and those not opened in about six months,
// after a summary card; browsers whose folder could not be read get a block
// of their own. Only reads: it says that removing a profile is the
// browser's business. With nothing to show: the Full Disk Access banner
// after a refused scan, else a note naming the phase. The toolbar's button
// rescans, and so does Full Disk Access turning granted while it is shown.
class DesktopBrowserProfilesView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopBrowserProfilesView(BrowserPageContext context, QWidget* parent = nullptr);

    // Detected browsers with at least one profile.
    std::vector<const DetectedBrowser*> browsersWithProfiles() const;
    int profileCount() const;
    std::vector<std::pair<const DetectedBrowser*, const BrowserProfile*>> staleProfiles() const;
    QString subtitle() const;

    KitText* headline() const { return headline_; }
    KitText* explanation() const { return explanation_; }
    const std::vector<BrowserProfileRow*>& rows() const { return rows_; }
    QWidget* banner() const { return banner_; }
    RescanButton* rescanButton() const { return rescan_; }

public slots:
    void permissionsChanged();

private:
    void rebuild();
    QWidget* buildEmpty();
    QWidget* buildContent();
    void rescan();

    BrowserPageContext context_;
    ClearScrollArea* scroll_;
    KitText* headline_ = nullptr;
    KitText* explanation_ = nullptr;
    QWidget* banner_ = nullptr;
    std::vector<BrowserProfileRow*> rows_;
    RescanButton* rescan_ = nullptr;
    FullDiskAccessWatch watch_;
};

}  // namespace vantry
