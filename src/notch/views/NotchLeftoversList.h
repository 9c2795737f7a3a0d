#pragma once

#include "apps/UninstallReview.h"
#include "apps/UninstallSelection.h"
#include "model/WidgetGround.h"
#include "notch/NotchLeftoversRows.h"
#include "notch/views/NotchHairlineBlock.h"
#include "overview/WidgetTone.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;

namespace vantry {

class Checkbox;
class DocketTextButton;
class WidgetListRow;

// One line of the panel's list, 28 high: a tick box and the row (an app's
// heading with its remembered icon, or one kind of place of it), the whole
// line a button that toggles. Read as "name, size", valued by how much of
// it is ticked, with the named action "Toggle".
class NotchTickLine : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    NotchTickLine(std::optional<QIcon> icon, const QString& name, const QString& value, double indent,
                  NotchLeftoversCoverage coverage, WidgetTone tone, WidgetGround ground, std::function<void()> toggle,
                  QWidget* parent = nullptr);

    Checkbox* checkbox() const { return checkbox_; }
    WidgetListRow* row() const { return row_; }
    double indent() const { return indent_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return label_; }
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override { return {tr("Toggle")}; }
    void doAccessibleAction(const QString& action) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString label_;
    double indent_;
    NotchLeftoversCoverage coverage_;
    std::function<void()> toggle_;
    Checkbox* checkbox_;
    WidgetListRow* row_;
};

// What the panel would move, as tick lines under a hairline: per app a
// heading (only with two apps or more) and its rows (indented 20 then),
// at most five lines in view (one at least), the rest reached by
// scrolling. A click writes the selection through `write`; the host then
// hands the new selection back with `setSelection`. Keeps no state.
class NotchLeftoversList : public NotchHairlineBlock {
    Q_OBJECT
public:
    NotchLeftoversList(UninstallReviewPlan plan, UninstallSelection selection,
                       std::function<void(const UninstallSelection&)> write, WidgetTone tone = WidgetTone::standard,
                       WidgetGround ground = WidgetGround::ink, QWidget* parent = nullptr);

    void setSelection(const UninstallSelection& selection);
    const std::vector<NotchTickLine*>& lines() const { return lines_; }
    // Headings and rows.
    int lineCount() const;
    int scrollHeight() const;
    QScrollArea* scrollArea() const { return scroll_; }

    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    UninstallReviewPlan plan_;
    UninstallSelection selection_;
    std::function<void(const UninstallSelection&)> write_;
    WidgetTone tone_;
    WidgetGround ground_;
    QScrollArea* scroll_;
    QWidget* content_;
    std::vector<NotchTickLine*> lines_;
};

// The line under the list: how much was left for a closer look (only when
// something was) and "Show me", or only "Open in Vantry" when nothing was;
// the button opens the full review.
class NotchLeftoversTail : public QWidget {
    Q_OBJECT
public:
    NotchLeftoversTail(UninstallSelection::Kept held, std::function<void()> review,
                       WidgetGround ground = WidgetGround::ink, QWidget* parent = nullptr);

    // "12 MB more needs a closer look".
    static QString closerLookText(std::int64_t bytes);

    QLabel* closerLook() const { return closerLook_; }
    DocketTextButton* button() const { return button_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString closerText_;
    QLabel* closerLook_ = nullptr;
    DocketTextButton* button_;
};

}  // namespace vantry
