#pragma once

#include "clean/CleanReviewSection.h"
#include "ui/views/AccessibleControl.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace vantry {

class CardSurface;
class Checkbox;
class CleanArtworkIcon;
class CleanCardRowList;
class CleanCardSignals;
class CleanSelectionStore;
class CleanServicing;
class CleanSizeFigure;
class InlineConfirm;
class KitText;
class RowMenu;
class SymbolGlyph;
class VantryButton;

// The header of a section card: tick box (when anything can be ticked),
// the section's picture, its title with the about button and its signals,
// its size, and the "Never Offer These Again" menu with the fold chevron. A
// click anywhere else on it folds or opens the card. Read as one button,
// "Expanded" or "Collapsed", with the actions Collapse/Expand, Select
// all/Deselect all, Never offer these again and About this.
class CleanSectionCardHeader : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(bool)> setExpanded;
        std::function<void()> toggleTicks;
        std::function<void()> askNever;
        std::function<void()> showAbout;
    };
    CleanSectionCardHeader(const CleanReviewSection& section, Actions actions, QWidget* parent = nullptr);

    void setSection(const CleanReviewSection& section);
    // The card's tick state and size, from its summary.
    void setSummary(int selectableCount, int selectedCount, std::int64_t totalBytes);
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    bool allTicked() const;

    Checkbox* checkbox() const { return checkbox_; }
    KitText* title() const { return title_; }
    VantryButton* aboutButton() const { return about_; }
    CleanCardSignals* signalsView() const { return signals_; }
    CleanSizeFigure* sizeFigure() const { return size_; }
    RowMenu* menu() const { return menu_; }
    SymbolGlyph* chevron() const { return chevron_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

protected:
    void mouseReleaseEvent(class QMouseEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;

private:
    Actions actions_;
    QString titleText_;
    bool expanded_ = false;
    int selectableCount_ = 0;
    int selectedCount_ = 0;
    QWidget* tickColumn_;
    Checkbox* checkbox_;
    KitText* title_;
    VantryButton* about_;
    CleanCardSignals* signals_;
    CleanSizeFigure* size_;
    RowMenu* menu_;
    SymbolGlyph* chevron_;
};

// One review section as a card: its header, the never-offer confirmation
// while asked, and, while open, its rows (8 of a long section until "Show
// N more"). Folding, the confirmation and showing all are the card's own
// and live as long as the card; the review keeps the card of a section id
// across every relayout, so they survive new filters, sorts and looks.
// Card-wide acts (tick all, never offer) take every finding of the section,
// also those the lane or the search hides.
class CleanSectionCard : public QWidget {
    Q_OBJECT
public:
    CleanSectionCard(CleanReviewSection section, CleanSelectionStore& review, CleanServicing* service,
                     QWidget* parent = nullptr);

    // The section as the review shows it now (its findings filtered and sorted).
    void setSection(CleanReviewSection section);
    const CleanReviewSection& section() const { return section_; }
    // Reads the card's summary from the store again.
    void refreshSummary();

    bool isExpanded() const { return expanded_; }
    bool isConfirmingNever() const { return confirmingNever_; }
    bool isShowingAll() const { return showingAll_; }

    void setExpanded(bool expanded);
    void askNever();
    void cancelNever();
    void confirmNever();
    void toggleTicks();
    void flipShowingAll();

    CleanSectionCardHeader* header() const { return header_; }
    InlineConfirm* confirmation() const { return confirmation_; }
    // The row list while the card is open; null while folded.
    CleanCardRowList* rows() const { return rows_; }
    // Every finding of the section, as the store lists it.
    std::vector<CleanFinding> cardFindings() const;

    static constexpr double kCornerRadius = 12;
    static constexpr int kPadding = 14;
    static constexpr int kSpacing = 8;

private:
    void refreshRows();

    CleanReviewSection section_;
    CleanSelectionStore& review_;
    CleanServicing* service_;
    bool expanded_;
    bool confirmingNever_ = false;
    bool showingAll_ = false;
    CardSurface* surface_;
    CleanSectionCardHeader* header_;
    InlineConfirm* confirmation_ = nullptr;
    CleanCardRowList* rows_ = nullptr;
};

}  // namespace vantry
