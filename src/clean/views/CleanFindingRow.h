#pragma once

#include "clean/CleanFinding.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

class Checkbox;
class CleanFindingIcon;
class CleanRowActions;
class CleanSelectionStore;
class CleanServicing;
class IconOverlayButton;
class InlinePathName;
class KitText;
class MotionScope;

// One finding in a review card: its tick box (only when it can be ticked),
// its picture as a button that previews, its name (with the evidence
// sentence under it when asked), the hover actions and its size, on a
// "surface-well" plate while hovered, with a hairline over it from under
// the names (74 in). The tooltip is the full path; a selectable row has a
// context menu of its actions. The row keeps no selection of its own: it
// shows the store's row and asks the store to change it. Focusable: Space
// ticks or unticks, Return previews. Read as one element "<name>, <size>,
// <ticked or not ticked>" with the actions Preview, Show in Files and Never
// Clean This (and Tick or Untick).
class CleanFindingRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    CleanFindingRow(CleanFinding finding, CleanSelectionStore& review, CleanServicing* service, bool showsEvidence,
                    QWidget* parent = nullptr);

    // Shows another finding of the same kind (a reused row).
    void setFinding(CleanFinding finding);
    const CleanFinding& finding() const { return finding_; }
    bool isSelectable() const { return selectable_; }
    // The tick as the store has it now.
    bool isTicked() const;
    // Reads the store's row again.
    void refreshTick();

    // Flips the tick through the store (in the 0.35 s ease unless Reduce Motion is on).
    void toggle();
    // Asks the store for this finding's preview.
    void preview();

    bool isHovering() const { return hovering_; }
    double plateOpacity() const;

    Checkbox* checkbox() const { return checkbox_; }
    IconOverlayButton* iconButton() const { return iconButton_; }
    CleanFindingIcon* icon() const { return icon_; }
    InlinePathName* name() const { return name_; }
    KitText* evidence() const { return evidence_; }
    KitText* size() const { return size_; }
    CleanRowActions* actions() const { return actions_; }

    // The row's height with and without the evidence line.
    static int rowHeight(bool showsEvidence);
    static constexpr int kMinimumHeight = 34;
    static constexpr int kTextInset = 74;

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovering(bool hovering);
    void refreshTexts();

    CleanFinding finding_;
    CleanSelectionStore& review_;
    CleanServicing* service_;
    bool showsEvidence_;
    bool selectable_;
    bool hovering_ = false;
    Checkbox* checkbox_ = nullptr;
    CleanFindingIcon* icon_;
    IconOverlayButton* iconButton_;
    InlinePathName* name_;
    KitText* evidence_ = nullptr;
    CleanRowActions* actions_ = nullptr;
    KitText* size_;
    MotionScope* plate_;
};

}  // namespace vantry
