#pragma once

#include "model/WidgetGround.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace vantry {

class MotionScope;

// The three decisions every task offers besides its verb: what it is, skip
// it for now, and never offer its kind again. What each does is the
// caller's (the rail binds skip and mute to the digest's state).
struct DocketDecisions {
    QString explainLabel;
    QString muteLabel;
    std::function<void()> explain;
    std::function<void()> skip;
    std::function<void()> mute;

    // "What is this?", a divider, "Skip for now", then the mute label, each
    // with its symbol; the explain and mute titles as given.
    void fill(QMenu* menu) const;
    // The same items as the context menu of `widget` (its secondary click).
    void attachRowMenu(QWidget* widget) const;
};

// The round "ellipsis" button of a card (`edge` square) that opens the
// decisions as a menu; the ink of its ground, fuller while the pointer is
// over it. Read as "More about this".
class DocketDecisionsButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    DocketDecisionsButton(DocketDecisions decisions, double edge, WidgetGround ground = WidgetGround::paper,
                          QWidget* parent = nullptr);

    const DocketDecisions& decisions() const { return decisions_; }
    // The menu as it opens (made on the first, filled afresh each time).
    QMenu* menu() const { return menu_; }
    bool hovering() const { return hovering_; }
    QColor discColor() const;
    QColor glyphColor() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    QString accessibleLabel() const override { return tr("More about this"); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void open();

    DocketDecisions decisions_;
    double edge_;
    WidgetGround ground_;
    bool hovering_ = false;
    QMenu* menu_ = nullptr;
    MotionScope* hover_;
};

// A plain text button of the digest: an optional glyph (12, medium), the
// title (13) and an optional chevron (10, semibold), 6 apart, padded 2 above
// and below. At rest the title is "ink-body" and the glyph "ink-muted" (the
// ground's ink at its quiet opacity on a card); the pointer makes them the
// label ink and the accent; an accented button is the accent throughout.
class DocketTextButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    DocketTextButton(QString title, std::optional<std::string> glyph, bool accented, bool trailingChevron,
                     std::optional<WidgetGround> ground, std::function<void()> action, QWidget* parent = nullptr);

    bool hovering() const { return hovering_; }
    QColor textColor() const;
    QColor glyphColor() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::string> glyph_;
    bool accented_;
    bool chevron_;
    std::optional<WidgetGround> ground_;
    std::function<void()> action_;
    bool hovering_ = false;
    MotionScope* hover_;
};

// A quiet line of a glyph (13, medium, in a column of 17) and a sentence
// that wraps, 9 apart, in "ink-muted", padded 8 above and below and 10 at
// the sides; read as one element.
class DocketQuietRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DocketQuietRow(std::string glyph, QString sentence, QWidget* parent = nullptr);

    const QString& sentence() const { return sentence_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return sentence_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string glyph_;
    QString sentence_;
};

}  // namespace vantry
