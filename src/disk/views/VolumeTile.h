#pragma once

#include "model/DiskVolume.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/VantryButton.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace vantry {

class CardSurface;
class KitText;
class MotionScope;

// The eject control of a volume tile or row: a 22-point circle (the tile's
// corner button, shown while the pointer is over the tile) or a 26-high
// capsule reading "Eject" (a tile the scan does not read), "eject.fill" in
// "brand-2" on "surface-card". Read as "Eject <name>".
class VolumeEjectButton : public VantryButton, public AccessibleControl {
    Q_OBJECT
public:
    enum class Shape { circle, capsule };
    VolumeEjectButton(Shape shape, const QString& label, QWidget* parent = nullptr);

    Shape shape() const { return shape_; }
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return accessibleName(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override;

private:
    Shape shape_;
};

// One mounted volume as a 176-point card of the disk picker: its drive
// picture (72), name, "<available> available" and "of <capacity>" for a
// volume the scan reads, or the reason it does not (the picture dimmed to
// 0.45). The chosen volume's card is tinted "brand-2" at 20 % with a
// 1.5-point "brand-2" border. A volume the scan reads is a button: a click
// or Space runs `onSelect`; with `onEject` its corner eject button fades in
// while the pointer is over the tile, and its context menu and accessibility
// actions hold "Eject <name>". A volume the scan does not read takes no
// clicks and, with `onEject`, shows the "Eject" capsule under its reason.
// Reads as one element: "<name>, <available> available of <capacity>".
class VolumeTile : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    VolumeTile(DiskVolume volume, bool isSelected, std::function<void()> onSelect, std::function<void()> onEject,
               QWidget* parent = nullptr);

    const DiskVolume& volume() const { return volume_; }
    bool isScannable() const;
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHovering() const { return hovering_; }
    // The corner button (scannable with eject) or the capsule (not scannable
    // with eject); none without eject.
    VolumeEjectButton* ejectButton() const { return eject_; }
    // What its running eject waits for, under its name; nothing hides it.
    void setEjectWaiting(const std::optional<std::string>& waiting);
    // How much of the corner eject button shows (0 hidden, 1 shown).
    double cornerEjectOpacity() const;
    // The context menu's entries; none for a volume the scan does not read.
    QMenu* makeContextMenu(QWidget* parent);

    QSize sizeHint() const override { return {kEdge, kEdge}; }
    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

    static constexpr int kEdge = 176;
    static constexpr double kCornerRadius = 30;
    static constexpr double kIconSize = 72;
    static constexpr double kDimmed = 0.45;

signals:
    void hoveringChanged(bool hovering);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovering(bool hovering);
    void eject();

    DiskVolume volume_;
    bool selected_;
    std::function<void()> onSelect_;
    std::function<void()> onEject_;
    bool hovering_ = false;
    bool pressed_ = false;
    CardSurface* card_;
    QWidget* border_;
    VolumeEjectButton* eject_ = nullptr;
    KitText* ejectWaiting_ = nullptr;
    MotionScope* selection_;
    MotionScope* cornerFade_;
};

// One mounted volume as a row of the picker's list (nine volumes or more):
// its picture (26), the name (semibold when chosen, cut in the middle) over
// "<available> available" or the reason, a checkmark when chosen, and an
// "Eject" link with `onEject`. The chosen row is tinted "brand-2" at 10 %.
// Clicking the row runs `onSelect`, unless the scan does not read the volume.
class VolumeRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    VolumeRow(DiskVolume volume, bool isSelected, std::function<void()> onSelect, std::function<void()> onEject,
              QWidget* parent = nullptr);

    const DiskVolume& volume() const { return volume_; }
    bool isScannable() const;
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QAbstractButton* ejectLink() const { return eject_; }
    void setEjectWaiting(const std::optional<std::string>& waiting);
    KitText* nameText() const { return name_; }
    QWidget* checkmark() const { return checkmark_; }

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

    static constexpr double kIconSize = 26;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DiskVolume volume_;
    bool selected_;
    std::function<void()> onSelect_;
    std::function<void()> onEject_;
    bool pressed_ = false;
    KitText* name_;
    QWidget* checkmark_;
    QAbstractButton* eject_ = nullptr;
    KitText* ejectWaiting_ = nullptr;
};

}  // namespace vantry
