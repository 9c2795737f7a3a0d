#pragma once

#include "disk/DiskHomeReadout.h"
#include "disk/DiskRoute.h"
#include "disk/SharedList.h"
#include "disk/views/DiskHomeTiles.h"
#include "ui/ValueFormatting.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace vantry {

class DiskScanState;
class DiskServicing;
class DiskTextButton;
struct PageChromeSlots;

// The home of the Disk page once a scan left a ledger: what can be got back
// without losing anything (or, on a disk short of space, the rescue banner
// and panel), the capacity bar, then what needs a look, what only the user
// can decide, what Vantry could see, and the door to what was deleted.
// Reads the disk scan state; every action goes to the callbacks the router
// gives, or to the disk service from `service` ("Scan Again", "Decide About").
// The readout is held under a key (the ledger, the three file lists, the
// kept and the locked sets) and worked out again only when the key changes.
class DiskHomeView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<DiskServicing*()> service;
        // Whether a route has a screen to show; a control that leads nowhere is left out.
        std::function<bool(const DiskRoute&)> canOpen;
        std::function<void()> onChangeDisk;
        std::function<void(DiskCategoryID)> onOpenCategory;
        std::function<void(DiskAllLens)> onOpenAll;
        std::function<void()> onReview;
        std::function<void()> onOpenPermission;
        std::function<void()> onOpenReceipt;
        std::function<void()> onOpenEverythingElse;
        std::function<void()> onSortItOut;
        // What the updates waiting here need to download, for a disk short of
        // space to say (nothing when no size is known).
        std::function<std::optional<std::int64_t>()> waitingUpdateBytes;
    };

    // What the readout is worked out from, compared cheaply: the ledger, the
    // three lists by identity (a new scan is a new list even with the same
    // count) and count, the kept paths and the locked categories.
    struct ReadoutKey {
        std::optional<DiskLedger> ledger;
        const void* safeList = nullptr;
        const void* needsYouList = nullptr;
        const void* everythingList = nullptr;
        std::size_t safe = 0;
        std::size_t needsYou = 0;
        std::size_t everything = 0;
        std::set<std::string> kept;
        std::set<DiskCategoryID> locked;

        friend bool operator==(const ReadoutKey&, const ReadoutKey&) = default;
        static ReadoutKey of(const DiskScanState& scan);
    };

    DiskHomeView(DiskScanState& scan, Actions actions, QWidget* parent = nullptr);

    // The readout for the state now: the held one while its key holds.
    DiskHomeReadout readout() const;
    static DiskHomeReadout computeReadout(const DiskScanState& scan);
    // How many times the readout was worked out and held.
    int readoutRuns() const { return readoutRuns_; }

    // The title (the selected disk's name, else "Disk") and subtitle
    // ("<capacity> · last scanned <time>", empty without a ledger).
    static QString title(const DiskScanState& scan);
    static QString subtitle(const DiskScanState& scan);
    // The toolbar: back to the disks, the disk menu, "Scan Again".
    PageChromeSlots toolbar();

    // The bytes and items "Browse" looks through: the used space less what
    // is not looked at and less the apps; every counted file less the apps.
    static std::pair<std::int64_t, std::int64_t> browseFigures(const std::optional<DiskLedger>& ledger);

    bool showingContents() const { return showingContents_; }
    void setShowingContents(bool showing);
    QWidget* contentsCard() const { return contentsCard_; }
    DiskTextButton* contentsToggle() const { return contentsToggle_; }

private:
    void scanChanged();
    void rebuild();
    QWidget* topBlock(const DiskHomeReadout& readout);
    QWidget* getBackColumn(const DiskHomeReadout& readout);
    QWidget* needsLookSection(const DiskHomeReadout& readout);
    QWidget* onlyYouSection(const DiskHomeReadout& readout);
    QWidget* canSeeSection(const DiskHomeReadout& readout);
    QWidget* deletedDoor();
    bool canOpen(const DiskRoute& route) const { return actions_.canOpen && actions_.canOpen(route); }

    struct Held {
        ReadoutKey key;
        DiskHomeReadout readout;
    };

    DiskScanState& scan_;
    Actions actions_;
    std::optional<Held> held_;
    int readoutRuns_ = 0;
    bool showingContents_ = false;
    QPointer<QWidget> content_;
    QPointer<QWidget> contentsCard_;
    QPointer<DiskTextButton> contentsToggle_;
};

// The file phrase and pile count under "What only you can decide", counts
// grouped as `locale` writes them.
QString pileSentence(int fileCount, int pileCount, const std::string& locale = currentLocale());

}  // namespace vantry
