#pragma once

#include "clean/CleanReviewSection.h"
#include "clean/CleanRowWindow.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/VantryButton.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QScrollArea;

namespace vantry {

class CleanFindingRow;
class CleanSelectionStore;
class CleanServicing;
class KitText;
class ScrollAreaWatch;
class SymbolGlyph;

// The row under a long card's last shown row that opens or folds the rest:
// "Show <n> more" with "chevron.down" and the hidden rows' size, or "Show
// fewer" with "chevron.up", in "brand-2" 12 semibold, in the card's columns,
// with a hairline over it from 74 in. Read as one button.
class CleanShowAllRow : public VantryButton, public AccessibleControl {
    Q_OBJECT
public:
    CleanShowAllRow(const CleanRowWindow& window, bool showingAll, std::function<void()> flip,
                    QWidget* parent = nullptr);
    void setWindow(const CleanRowWindow& window, bool showingAll);
    KitText* label() const { return label_; }
    KitText* hiddenSize() const { return hiddenSize_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> flip_;
    SymbolGlyph* chevron_;
    KitText* label_;
    KitText* hiddenSize_;
};

// The rows of an open card: the shared evidence line when the section has
// one, a row per shown finding, and the show-all row when the section is
// long enough to fold. Rows are made only for the part of the list that the
// page's scroll area shows (and a little around it), and are reused as it
// scrolls, so a card of a hundred thousand findings shown in full costs no
// more than a screenful of rows.
class CleanCardRowList : public QWidget {
    Q_OBJECT
public:
    CleanCardRowList(const CleanReviewSection& section, bool showingAll, CleanSelectionStore& review,
                     CleanServicing* service, std::function<void()> flipShowingAll, QWidget* parent = nullptr);

    // The section's findings as the review shows them now; the list keeps
    // only the rows it may show, never a copy of the whole section.
    void setSection(const CleanReviewSection& section, bool showingAll);
    const CleanRowWindow& window() const { return window_; }
    bool showsEvidence() const { return !sharedEvidence_.has_value(); }

    // The rows made now, by their place in the window.
    const std::map<int, CleanFindingRow*>& liveRows() const { return live_; }
    CleanFindingRow* rowFor(const std::string& findingID) const;
    CleanShowAllRow* showAllRow() const { return showAll_; }
    KitText* sharedEvidence() const { return evidence_; }

    // Reads the store's tick of every live row again.
    void refreshTicks();
    // Makes the rows the scroll area shows now; none while the list is not
    // shown, since where it stands is not known before.
    void refreshRows();

    QSize sizeHint() const override;
    static constexpr int kOverscan = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    int rowsTop() const;
    int rowHeight() const;
    int totalHeight() const;

    std::optional<CleanEvidence> sharedEvidence_;
    bool showingAll_;
    CleanRowWindow window_;
    CleanSelectionStore& review_;
    CleanServicing* service_;
    std::function<void()> flip_;
    KitText* evidence_ = nullptr;
    CleanShowAllRow* showAll_ = nullptr;
    std::map<int, CleanFindingRow*> live_;
    std::vector<CleanFindingRow*> spare_;
    ScrollAreaWatch* watch_ = nullptr;
};

}  // namespace vantry
