#include "docket/views/DocketCardHero.h"

#include "docket/views/DocketFont.h"
#include "overview/views/WidgetArtwork.h"
#include "ui/CapacitySegment.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitLocale.h"
#include "ui/views/MotionScope.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kStackEdge = 24;
constexpr double kEyebrowTracking = 0.665;

QColor heroAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

// The baseline that centres a line of `font` on `centreY`.
double centredBaseline(const QFont& font, double centreY) {
    const QFontMetricsF metrics(font);
    return centreY + (metrics.ascent() - metrics.descent()) / 2;
}

double advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

}  // namespace

std::optional<QIcon> DocketCardHero::imageOf(const WidgetArtworkRef& ref, double edge) {
    // Symbols, volumes, the Trash and this computer stand for no picture here.
    using Kind = WidgetArtworkRef::Kind;
    if (ref.kind != Kind::app && ref.kind != Kind::file && ref.kind != Kind::remembered) return std::nullopt;
    return WidgetArtwork::pictureOf(ref, edge);
}

DocketCardHero::DocketCardHero(DocketHero hero, std::vector<WidgetArtworkRef> artwork, std::string glyph,
                               std::optional<std::string> value, DocketCardArrangement arrangement, QWidget* parent)
    : QWidget(parent),
      hero_(std::move(hero)),
      artwork_(std::move(artwork)),
      glyph_(std::move(glyph)),
      value_(std::move(value)),
      arrangement_(arrangement),
      fan_(new MotionScope(tokens::snapSpring, -9, this)),
      yield_(new MotionScope(tokens::hoverEase, 1, this)) {
    hideFromAccessibility(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(lane() ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!artwork_.empty()) culpritImage_ = imageOf(artwork_.front(), iconEdge()).has_value();
    for (const auto& ref : artwork_) {
        if (auto icon = imageOf(ref, kStackEdge)) icons_.push_back(*icon);
        if (!lane() && !icons_.empty()) break;
    }
    if (hero_.archetype == DocketArchetype::reclaim && lane()) setTone(tone_, ground_);
    connect(fan_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    connect(yield_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

void DocketCardHero::setTone(WidgetTone tone, WidgetGround ground) {
    tone_ = tone;
    ground_ = ground;
    if (hero_.archetype == DocketArchetype::reclaim && lane()) {
        // The filled share in the tint, the rest clear, over a faint track.
        const ColorName ink = ground_ == WidgetGround::ink ? ColorName("widget-ink-body") : ColorName("widget-ink");
        const double share = hero_.share.value_or(0);
        CapacitySegment filled;
        filled.id = "filled";
        filled.weight = share;
        filled.fill = Color(toneColor(tone_, ground_));
        CapacitySegment rest;
        rest.id = "rest";
        rest.weight = hero_.share ? std::max(1 - share, 0.0) : 1;
        rest.fill = tokens::clear;
        ChildSwap::retire(bar_);
        bar_ = new CapacityBar({filled, rest}, {6, 0, 2, 0},
                               {std::nullopt, Color(ColorToken(ink, 0.05)), Color(ColorToken(ink, 0.04))},
                               std::nullopt, this);
        hideFromAccessibility(bar_);
        layoutBar();
        bar_->show();
    }
    update();
}

void DocketCardHero::setOpening(bool opening) {
    if (!lane()) return;
    // Under Reduce Motion the icons stay where they are.
    const bool reduce = KitEnvironment::of(this).reduceMotion;
    fan_->change(opening && !reduce ? -4 : -9, reduce);
}

void DocketCardHero::setYieldsCorner(bool yields) {
    yield_->change(yields ? 0 : 1, KitEnvironment::of(this).reduceMotion);
}

double DocketCardHero::iconOverlap() const {
    return lane() ? fan_->value() : 0;
}

bool DocketCardHero::drawsGlyph() const {
    return hero_.archetype == DocketArchetype::culprit && !culpritImage_;
}

double DocketCardHero::trailingOpacity() const {
    return yield_->value();
}

QStringList DocketCardHero::shownTexts() const {
    QStringList texts;
    auto figure = [&] {
        if (!hero_.figure) return;
        texts << QString::fromStdString(hero_.figure->value);
        if (hero_.figure->unit) texts << QString::fromStdString(*hero_.figure->unit);
    };
    switch (hero_.archetype) {
        case DocketArchetype::culprit:
            if (drawsFigure()) figure();
            break;
        case DocketArchetype::roster:
            texts << digitQLocale().toString(hero_.count.value_or(0));
            if (lane() && value_) texts << QString::fromStdString(*value_);
            break;
        case DocketArchetype::reclaim:
            figure();
            if (lane() && hero_.note) texts << QString::fromStdString(*hero_.note);
            break;
        case DocketArchetype::gap: texts << QString::fromStdString(hero_.word.value_or("")); break;
        case DocketArchetype::toll:
            if (lane() && hero_.note) texts << QString::fromStdString(*hero_.note);
            break;
    }
    return texts;
}

QColor DocketCardHero::tint() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    if (lane()) return toQColor(environment.color(toneColor(tone_, ground_)));
    return toQColor(environment.color(tone_ == WidgetTone::amber ? tokens::amberText : tokens::violet));
}

QFont DocketCardHero::figureValueFont() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return lane() ? DocketFont::font({22, FontWeight::semibold, FontDesign::standard, true}, environment, -0.572)
                  : DocketFont::font({16, FontWeight::semibold, FontDesign::standard, true}, environment);
}

QFont DocketCardHero::figureUnitFont() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return lane() ? DocketFont::font({12, FontWeight::semibold}, environment, -0.06)
                  : DocketFont::font({11, FontWeight::semibold}, environment);
}

double DocketCardHero::drawFigure(QPainter* painter, double x, double baseline, const QColor& valueColor,
                                  const QColor& unitColor) const {
    if (!hero_.figure) return 0;
    const QFont valueFont = figureValueFont();
    const QString value = QString::fromStdString(hero_.figure->value);
    double width = advance(valueFont, value);
    if (painter) {
        painter->setFont(valueFont);
        painter->setPen(valueColor);
        painter->drawText(QPointF(x, baseline), value);
    }
    if (hero_.figure->unit) {
        const QFont unitFont = figureUnitFont();
        const QString unit = QString::fromStdString(*hero_.figure->unit);
        if (painter) {
            painter->setFont(unitFont);
            painter->setPen(unitColor);
            painter->drawText(QPointF(x + width + 5, baseline), unit);
        }
        width += 5 + advance(unitFont, unit);
    }
    return width;
}

double DocketCardHero::iconsWidth() const {
    if (icons_.empty()) return 0;
    const double n = static_cast<double>(icons_.size());
    return std::max(n * kStackEdge + (n - 1) * iconOverlap(), 0.0);
}

double DocketCardHero::drawIcons(QPainter* painter, double x, double centreY) const {
    if (!painter) return iconsWidth();
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor ground =
        toQColor(environment.color(ground_ == WidgetGround::ink ? ColorName("widget-ink-deep") : ColorName("widget-paper")));
    // The first icon lies on top: drawn last.
    for (std::size_t index = icons_.size(); index-- > 0;) {
        const double left = x + static_cast<double>(index) * (kStackEdge + iconOverlap());
        const QRectF box(left, centreY - kStackEdge / 2, kStackEdge, kStackEdge);
        painter->fillPath(ContinuousShape::roundedRect(box.adjusted(-2, -2, 2, 2), kStackEdge * 0.28), ground);
        icons_[index].paint(painter, box.toAlignedRect());
    }
    return iconsWidth();
}

double DocketCardHero::eyebrowWidth() const {
    if (!hero_.note) return 0;
    const QFont font = DocketFont::font({9.5, FontWeight::regular, FontDesign::monospaced},
                                        KitEnvironment::of(this), kEyebrowTracking);
    return advance(font, QString::fromStdString(*hero_.note).toUpper());
}

void DocketCardHero::drawEyebrow(QPainter& painter, double right, double baseline, const QColor& color,
                                 double opacity) const {
    if (!hero_.note) return;
    const QFont font = DocketFont::font({9.5, FontWeight::regular, FontDesign::monospaced},
                                        KitEnvironment::of(this), kEyebrowTracking);
    const QString text = QString::fromStdString(*hero_.note).toUpper();
    painter.setFont(font);
    painter.setPen(heroAlpha(color, opacity));
    painter.drawText(QPointF(right - advance(font, text), baseline), text);
}

void DocketCardHero::drawEmptyRule(QPainter& painter, const QRectF& box) const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const ColorName inkName = ground_ == WidgetGround::ink ? ColorName("widget-ink-body") : ColorName("widget-ink");
    const QColor faint = toQColor(environment.color(ColorToken(inkName, 0.22)));
    const double scale = std::max(box.width() - 2, 0.0);  // the end cap takes the last 2
    // The dashed line, 7 short of the scale's end.
    QPen dash(faint, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dash.setDashPattern({3, 3});
    painter.setPen(dash);
    painter.drawLine(QPointF(box.left(), box.top() + 0.5), QPointF(box.left() + std::max(scale - 7, 0.0), box.top() + 0.5));
    // Five ticks at one to five sixths of the scale (the first slot's is clear).
    const double slot = std::max(scale - 7, 0.0) / 6;
    for (int index = 1; index < 6; ++index)
        painter.fillRect(QRectF(box.left() + index * slot, box.top() + 1, 1, 4), faint);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(box.left() + scale, box.top() - 2, 2, 9), 1),
                     toQColor(environment.color(ColorToken(inkName, 0.7))));
}

void DocketCardHero::setShowsFigure(bool shows) {
    if (shows == showsFigure_) return;
    showsFigure_ = shows;
    updateGeometry();
    update();
}

double DocketCardHero::figureRoom() const {
    if (hero_.archetype != DocketArchetype::culprit) return 0;
    const double figure = drawFigure(nullptr, 0, 0, {}, {});
    return figure > 0 ? (lane() ? 12 : 8) + figure : 0;
}

QSize DocketCardHero::sizeHint() const {
    const double e = iconEdge();
    double width = 0;
    double height = 0;
    switch (hero_.archetype) {
        case DocketArchetype::culprit: {
            width = e;
            if (drawsFigure()) width += figureRoom();
            height = std::max(e, QFontMetricsF(figureValueFont()).height());
            break;
        }
        case DocketArchetype::roster: {
            const QFont count = lane() ? DocketFont::font({26, FontWeight::semibold, FontDesign::standard, true},
                                                          KitEnvironment::of(this), -0.676)
                                       : DocketFont::font({18, FontWeight::semibold, FontDesign::standard, true},
                                                          KitEnvironment::of(this));
            width = advance(count, digitQLocale().toString(hero_.count.value_or(0)));
            if (!icons_.empty()) width += 12 + iconsWidth();
            height = std::max(QFontMetricsF(count).height(), kStackEdge);
            break;
        }
        case DocketArchetype::reclaim:
            width = drawFigure(nullptr, 0, 0, {}, {});
            height = hero_.figure ? QFontMetricsF(figureValueFont()).height() : 0;
            break;
        case DocketArchetype::gap: {
            const QFont word = DocketFont::font({15, FontWeight::semibold}, KitEnvironment::of(this));
            width = advance(word, QString::fromStdString(hero_.word.value_or("")));
            height = QFontMetricsF(word).height();
            break;
        }
        case DocketArchetype::toll:
            width = iconsWidth();
            height = icons_.empty() ? 0 : kStackEdge;
            break;
    }
    if (lane()) return {static_cast<int>(std::ceil(width)), static_cast<int>(kLaneHeight)};
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void DocketCardHero::layoutBar() {
    if (bar_) bar_->setGeometry(0, 28, width(), 6);
}

void DocketCardHero::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBar();
}

void DocketCardHero::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool paper = ground_ == WidgetGround::paper;
    const QColor ink = toQColor(environment.color(paper ? ColorName("widget-ink") : ColorName("widget-ink-body")));
    const QColor soft = heroAlpha(ink, paper ? 0.62 : 0.55);
    const QColor label = toQColor(environment.color(tokens::inkLabel));
    const QColor inkBody = toQColor(environment.color(tokens::inkBody));
    const QColor tinted = tint();
    const double centreY = height() / 2.0;
    const double right = width();

    switch (hero_.archetype) {
        case DocketArchetype::culprit: {
            const double e = iconEdge();
            const QRectF mark(0, centreY - e / 2, e, e);
            if (culpritImage_) {
                ShadowPainter::paint(painter, mark, e * 0.22, Shadow{heroAlpha(ink, 0.22), 2, QPointF(0, 2)});
                if (auto icon = imageOf(artwork_.front(), e)) icon->paint(&painter, mark.toAlignedRect());
            } else {
                const double side = e * 0.86;
                SymbolImage::paint(painter, QRectF(mark.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                                   glyph_, tinted);
            }
            if (drawsFigure())
                drawFigure(&painter, e + (lane() ? 12 : 8), centredBaseline(figureValueFont(), centreY), tinted, tinted);
            break;
        }
        case DocketArchetype::roster: {
            const QFont count = lane() ? DocketFont::font({26, FontWeight::semibold, FontDesign::standard, true},
                                                          environment, -0.676)
                                       : DocketFont::font({18, FontWeight::semibold, FontDesign::standard, true},
                                                          environment);
            const QString text = digitQLocale().toString(hero_.count.value_or(0));
            painter.setFont(count);
            painter.setPen(lane() ? ink : label);
            painter.drawText(QPointF(0, centredBaseline(count, centreY)), text);
            drawIcons(&painter, advance(count, text) + 12, centreY);
            if (lane() && value_) {
                const QFont valueFont =
                    DocketFont::font({11, FontWeight::regular, FontDesign::monospaced, true}, environment);
                const QString shown = QString::fromStdString(*value_);
                painter.setFont(valueFont);
                painter.setPen(heroAlpha(soft, trailingOpacity()));
                painter.drawText(QPointF(right - advance(valueFont, shown), centredBaseline(valueFont, centreY)),
                                 shown);
            }
            break;
        }
        case DocketArchetype::reclaim: {
            if (lane()) {
                const double baseline = centredBaseline(figureValueFont(), 12);
                drawFigure(&painter, 0, baseline, ink, heroAlpha(ink, 0.7));
                drawEyebrow(painter, right, baseline, soft, trailingOpacity());
            } else {
                drawFigure(&painter, 0, centredBaseline(figureValueFont(), centreY), label, inkBody);
            }
            break;
        }
        case DocketArchetype::gap: {
            const QFont word = lane() ? DocketFont::font({22, FontWeight::semibold}, environment, -0.572)
                                      : DocketFont::font({15, FontWeight::semibold}, environment);
            painter.setFont(word);
            painter.setPen(lane() ? ink : label);
            const QString text = QString::fromStdString(hero_.word.value_or(""));
            painter.drawText(QPointF(0, centredBaseline(word, lane() ? 12 : centreY)),
                             TextFit::line(text, word, std::max(right, 1.0), TextCut::none, this));
            if (lane()) drawEmptyRule(painter, QRectF(0, 26, right, 8));
            break;
        }
        case DocketArchetype::toll: {
            drawIcons(&painter, 0, centreY);
            if (lane() && hero_.note) {
                const QFont eyebrow = DocketFont::font({9.5, FontWeight::regular, FontDesign::monospaced},
                                                       environment, kEyebrowTracking);
                const double baseline = centredBaseline(eyebrow, centreY);
                drawEyebrow(painter, right, baseline, soft, trailingOpacity());
                const double glyphRight = right - eyebrowWidth() - 5;
                painter.setOpacity(trailingOpacity());
                SymbolImage::paint(painter, QRectF(glyphRight - 12, centreY - 6, 12, 12), "repeat", soft);
                painter.setOpacity(1);
            }
            break;
        }
    }
}

}  // namespace vantry
