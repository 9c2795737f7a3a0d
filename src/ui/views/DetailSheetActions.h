#pragma once

#include "ui/ButtonRole.h"
#include "ui/ChipTier.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace vantry {

class HoldToConfirmButton;
class StatusChip;

// One thing the user can do from a sheet: a large button and, 5 below it, a
// sentence on what it will do (13, "ink-body", wrapping), read together with
// that sentence as the hint. An action that `holds` is a hold-to-confirm pill
// titled "Hold to " and the label, red when destructive else "brand-2", white
// text, acting only after a press held to its end; any other is a bordered
// large button with the label, red text and tint when destructive, acting on
// a click. A destructive button is never the Return default.
class DetailSheetAction : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DetailSheetAction(const QString& label, const QString& outcome, std::optional<ButtonRole> role, bool holds,
                      std::function<void()> action, QWidget* parent = nullptr);

    bool isDestructive() const { return vantry::isDestructive(role_); }
    // The hold pill, or the bordered button: one of them.
    HoldToConfirmButton* holdButton() const { return hold_; }
    QAbstractButton* button() const { return button_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return label_; }
    bool exposesChildren() const override { return true; }

private:
    QString label_;
    std::optional<ButtonRole> role_;
    HoldToConfirmButton* hold_ = nullptr;
    QAbstractButton* button_ = nullptr;
};

// The bordered large button of the sheets and confirmations: the label in
// the body font on a rounded plate, red text and a red tint when destructive,
// label-coloured text and the primary wash otherwise. Space clicks it when
// focused; it never takes Return as a default.
QAbstractButton* makeBorderedButton(const QString& label, std::optional<ButtonRole> role,
                                    std::function<void()> action);

// The verdict of a check: the status chip of its tier over the summary (15,
// "ink-body", wrapping), 6 apart; read as one element.
class DetailSheetStatus : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DetailSheetStatus(const QString& value, ChipTier tier, const QString& summary, QWidget* parent = nullptr);
    StatusChip* chip() const { return chip_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

private:
    QString value_;
    QString summary_;
    StatusChip* chip_;
};

}  // namespace vantry
