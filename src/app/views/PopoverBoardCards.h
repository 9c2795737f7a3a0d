#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>

namespace vantry {

class MotionScope;
class VantryMark;

// The door of the collapsed board: "+N" over "MORE" at its foot, on a faint
// ink wash that turns to paper while the pointer is over it. A click
// expands the board. Read as "Show N more readings".
class PopoverDoorCard : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    PopoverDoorCard(int count, std::function<void()> action, QWidget* parent = nullptr);
    void setCount(int count, std::function<void()> action);
    int count() const { return count_; }
    bool hovering() const { return hovering_; }
    // How far the ground has turned to paper, 0 to 1: eased over 0.12 s, at
    // once under Reduce Motion.
    double hoverAmount() const;
    MotionScope& hoverMotion() const { return *hover_; }
    QString countText() const { return QStringLiteral("+%1").arg(count_); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override { return {QStringLiteral("Press")}; }
    void doAccessibleAction(const QString&) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    std::function<void()> action_;
    bool hovering_ = false;
    MotionScope* hover_;
};

// The end of the expanded board: a chevron and "Show less" on the left, the
// number of readings shown on the right, on a faint ink wash. A click
// collapses the board; hovering changes nothing.
class PopoverShowLessCard : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    PopoverShowLessCard(int count, std::function<void()> action, QWidget* parent = nullptr);
    void setCount(int count, std::function<void()> action);
    int count() const { return count_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return tr("Show less"); }
    QStringList accessibleActionNames() const override { return {QStringLiteral("Press")}; }
    void doAccessibleAction(const QString&) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    std::function<void()> action_;
};

// Across the top of the collapsed board when the digest has nothing a
// card covers: the pleased mark in green beside "Nothing needs you." and
// "Every reading is where it should be.", on paper. Not clickable; read as
// its two sentences.
class PopoverAllClearCard : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit PopoverAllClearCard(QWidget* parent = nullptr);
    static QString headline() { return tr("Nothing needs you."); }
    static QString line() { return tr("Every reading is where it should be."); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return headline() + QLatin1Char(' ') + line(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VantryMark* mark_;
};

}  // namespace vantry
