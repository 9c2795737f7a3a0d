#pragma once

#include "overview/BentoCard.h"
#include "app/PopoverBoardPacking.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

class MotionScope;

// One overview widget on the popover's board: the compact face of its
// overview card. A header (the symbol in the tone's colour, the title in
// small capitals), the value sized to the cell (a figure with its unit and,
// off a small cell, the summary line under it; or one sentence of one line
// on wide and band cells, two elsewhere; or three overlapping artworks),
// two evidence rows on a block cell, and the share strip along the bottom.
// Before the overview has a card for the widget it shows the skeleton and
// speaks "still reading"; a card whose reading failed says what it could not
// read, as the Overview's card does. Paper or ink ground, corners of 13; a click opens
// the widget's target. Read as one element: the title, valued with the
// figure and the summary.
class PopoverWidgetCard : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    PopoverWidgetCard(BentoWidget widget, QWidget* parent = nullptr);

    void setReading(std::optional<BentoCard> card, WidgetGround ground, PopoverSize size, std::function<void()> open);
    // Whether a click opens anything.
    bool pressable() const { return static_cast<bool>(open_); }

    BentoWidget widget() const { return widget_; }
    const std::optional<BentoCard>& card() const { return card_; }
    WidgetGround ground() const { return ground_; }
    PopoverSize size() const { return size_; }
    WidgetTone tone() const;
    bool hovering() const { return hovering_; }
    // How far the hover shadow has risen, 0 to 1: eased over 0.12 s, at once
    // under Reduce Motion.
    double shadowAmount() const;
    MotionScope& shadowMotion() const { return *shadow_; }
    // The ink of the texts on this ground, and the secondary ink.
    QColor inkColor() const;
    QColor secondaryInkColor() const;

    // The sentence's font: the largest from `font` down to 75 % of it in
    // which `text` takes at most `lines` lines of `width`, wrapped between
    // words (one line: fitting its width).
    static QFont sentenceFont(const QFont& font, const QString& text, double width, int lines);

    static constexpr double kPadding = 8;
    static constexpr double kRadius = 13;
    static constexpr double kStripHeight = 3;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    // The card's reading failed: it says what it could not read.
    bool unavailable() const;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

signals:
    void hoveringChanged(bool hovering);
    void shadowChanged();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBones(QPainter& painter, const QRectF& area) const;
    void paintHeader(QPainter& painter, const QRectF& area, std::string symbol, QString heading) const;
    void paintUnavailable(QPainter& painter, const QRectF& area) const;
    void paintContent(QPainter& painter, const QRectF& area) const;
    void paintStrip(QPainter& painter) const;

    BentoWidget widget_;
    std::optional<BentoCard> card_;
    WidgetGround ground_ = WidgetGround::paper;
    PopoverSize size_ = PopoverSize::small;
    std::function<void()> open_;
    bool hovering_ = false;
    MotionScope* shadow_;
};

}  // namespace vantry
