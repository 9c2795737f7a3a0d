#pragma once

#include "overview/WidgetCardLook.h"

#include "ui/ViewEnvironment.h"

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

// The frame every overview card is drawn in: the card's ground (paper or
// ink) with a soft glow in its tone, clipped to a rectangle of continuous
// corners of radius 30, around one content widget (a body, a skeleton or a
// placeholder) that covers the whole card and keeps its own things 20
// inside the edge (bands that reach the edge clip themselves to the card's
// shape). The card publishes its look (ground, tone, state, span) to
// everything inside it; no border, no shadow, no behaviour of its own. The
// glow is left out under Reduce Transparency and for the widgets that carry
// none.
class WidgetCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInset = 20;
    static constexpr double kCornerRadius = 30;

    WidgetCard(BentoWidget widget, const WidgetCardLook& look, QWidget* content = nullptr, QWidget* parent = nullptr);
    ~WidgetCard() override;

    BentoWidget widget() const { return widget_; }
    const WidgetCardLook& look() const { return look_; }
    // Repaints everything inside when the look changes.
    void setLook(const WidgetCardLook& look);
    void setWidget(BentoWidget widget);

    // Replaces the content; the old one is retired (ChildSwap), as the
    // event that led here may be its own.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Whether the glow is drawn now.
    bool drawsGlow() const;

    // The look a widget inside a card reads: its card's, else the defaults.
    static WidgetCardLook lookFor(const QWidget* widget);
    // The card a widget is in, if any.
    static const WidgetCard* cardOf(const QWidget* widget);
    // The card's shape in the widget's own coordinates (an empty path
    // outside a card): what a band that reaches the card's edge is cut to.
    static QPainterPath clipFor(const QWidget* widget);

    static QPainterPath shape(const QRectF& rect);

    // Paints what `draw` draws on `widget` cut to the card's shape: drawn
    // straight where the widget stays clear of the card's rounded corners,
    // and through a small masked layer in each corner it reaches. Outside a
    // card it simply draws. `draw` sets its own pens and brushes.
    static void paintCut(const QWidget* widget, QPainter& painter, const std::function<void(QPainter&)>& draw);
    // Cuts a picture of the whole widget (at the widget's pixel ratio) to the
    // card's shape where it reaches the card's corners.
    static void cutToCard(const QWidget* widget, QImage& picture);

    // Whether the card keeps a drawn ground now: only while it shows.
    bool holdsChrome() const { return !chrome_.isNull(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Off screen (another page, the window minimised) the ground goes: a
    // card's picture is up to half a megabyte, drawn again at the next show.
    // Once no card shows, the kit's shape pictures go too (WidgetShapes).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct ChromeKey {
        QSize size;
        qreal ratio = 1;
        WidgetCardLook look;
        ColorScheme scheme = ColorScheme::light;
        bool glow = false;
        friend bool operator==(const ChromeKey&, const ChromeKey&) = default;
    };
    void paintChrome(QPainter& painter, const ViewEnvironment& environment) const;

    BentoWidget widget_;
    WidgetCardLook look_;
    QWidget* content_ = nullptr;
    // The ground and its glow, drawn again only when what they show changes.
    QPixmap chrome_;
    std::optional<ChromeKey> chromeKey_;
    // Counted among the cards on screen.
    bool shown_ = false;
    void leaveScreen();
};

}  // namespace vantry
