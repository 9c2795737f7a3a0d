#pragma once

#include "ask/AskReading.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/VantryButton.h"

#include <functional>

namespace vantry {

// One reading an answer rests on, as a 288-wide card ("surface-panel",
// radius 18, hairline edge): its symbol and title on one line, the value
// large and bold with tabular digits and the unit small and muted on its
// baseline, and the detail in at most two lines (amber while the reading
// needs attention), with a chevron when the reading has a page. Pressing it
// runs `open`; a reading without a page leaves it disabled. Read as one
// element: "title, value unit. detail".
class AskEvidenceTile : public VantryButton, public AccessibleControl {
    Q_OBJECT
public:
    AskEvidenceTile(AskReading reading, std::function<void()> open, QWidget* parent = nullptr);

    const AskReading& reading() const { return reading_; }
    // The detail as drawn: at most two lines, the second cut with an ellipsis.
    QStringList detailLines() const;
    // The title as drawn on its one line.
    QString shownTitle() const;

    static constexpr int kWidth = 288;
    static constexpr int kPadding = 14;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;

protected:
    bool event(QEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;

private:
    AskReading reading_;
};

// The same reading as one line of link text, "title · value unit" and a
// chevron in "violet-text"; no bezel, no wash. Disabled without a page.
class AskReadingLink : public VantryButton {
    Q_OBJECT
public:
    AskReadingLink(AskReading reading, std::function<void()> open, QWidget* parent = nullptr);

    const AskReading& reading() const { return reading_; }
    static QString label(const AskReading& reading);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;

private:
    AskReading reading_;
};

// Whether an event can change what a text-sized widget measures (its
// environment, its window, its fonts), so its layout asks again.
bool changesMeasure(const QEvent* event);

}  // namespace vantry
