#pragma once

#include "quicktools/QuickToolOptions.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace vantry {

class CardSurface;
class HoldToCommit;
class MotionScope;
struct Shadow;

// One choice of a quick tool's options: its mark (a check-mark column or a
// symbol), its title (semibold for the plain press), its detail or the
// reason it cannot be chosen, and a hand on rows that must be held. A click
// acts at once; a row that holds acts only after a press held for 1.4 s; an
// unavailable row is faded to 45 % and does nothing. Read as one element.
class QuickToolOptionRowView : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    QuickToolOptionRowView(QuickToolOptionRow row, std::function<void()> act, QWidget* parent = nullptr);
    ~QuickToolOptionRowView() override;

    const QuickToolOptionRow& row() const { return row_; }
    bool isHovering() const { return hovering_; }
    HoldToCommit& hold() const { return *hold_; }
    // "Title, detail or reason, chosen".
    QString spokenLabel() const;
    // The detail, or the reason it cannot be chosen; empty without.
    QString trailingText() const;
    // The title and that text do not fit one line of the panel together:
    // the text goes under the title, wrapped.
    bool twoLines() const;
    // Its lines under the title (0 when it shares the title's line).
    int underLines() const;
    int rowHeight() const;

    static constexpr int kHeight = 26;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return spokenLabel(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);

    QuickToolOptionRow row_;
    std::function<void()> act_;
    HoldToCommit* hold_;
    MotionScope* tint_;
    bool hovering_ = false;
};

// A quick tool's options as a small floating card 232 wide (the widget keeps
// room around it for the card's shadow): the heading,
// one row per choice (a rule above the first modifier that follows other
// rows) and the footnote after a rule. It performs nothing: the chosen row
// goes to `perform`.
class QuickToolOptionsPanel : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    QuickToolOptionsPanel(QuickToolOptions options, std::function<void(const QuickToolOptionRow&)> perform,
                          QWidget* parent = nullptr);

    const QuickToolOptions& options() const { return options_; }
    const std::vector<QuickToolOptionRowView*>& rows() const { return rows_; }
    // How many rules are drawn (between rows and before the footnote).
    int ruleCount() const { return rules_; }
    CardSurface* card() const { return card_; }

    static constexpr int kWidth = 232;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return QString::fromStdString(options_.title); }
    bool exposesChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shadow shadow() const;

    QuickToolOptions options_;
    CardSurface* card_;
    std::vector<QuickToolOptionRowView*> rows_;
    int rules_ = 0;
};

}  // namespace vantry
