#include "docket/views/DocketPageHeader.h"
#include "ui/views/GraphicsEffects.h"

#include "base/CountWording.h"
#include "docket/views/DocketDecisions.h"
#include "docket/views/DocketFont.h"
#include "docket/views/DocketText.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TextFit.h"
#include "ui/views/VantryMark.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kGreetingRow = 30;
constexpr double kVerdictSpacing = 28;
constexpr double kSpacer = 12;

Color markColor(VantryExpression expression) {
    switch (expression) {
        case VantryExpression::calm:
        case VantryExpression::pleased: return Color("widget-accent-paper");
        case VantryExpression::concerned: return Color("widget-amber-paper");
        case VantryExpression::looking:
        // The page's own quiet ink: the mark stands on the page, not on a card.
        case VantryExpression::working: return Color(tokens::inkMuted);
    }
    return Color("widget-accent-paper");
}

}  // namespace

void DocketHeaderScroll::setTravelled(double travelled) {
    const double value = std::isfinite(travelled) ? std::max(travelled, 0.0) : 0;
    if (value == travelled_) return;
    travelled_ = value;
    emit travelledChanged(travelled_);
}

DocketPageHeader::DocketPageHeader(DocketHeaderScroll* scroll, VantryExpression expression, DocketHeaderWords words,
                                   std::optional<QString> reviewLabel, bool asksAbout, std::function<void()> review,
                                   QWidget* parent)
    : QWidget(parent),
      scroll_(scroll),
      expression_(expression),
      words_(std::move(words)),
      asksAbout_(asksAbout),
      reviewAction_(std::move(review)),
      mark_(new VantryMark(markColor(expression), expression, this)) {
    AccessibleControl::installFactory();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    GraphicsEffects::attach(mark_, new QGraphicsOpacityEffect(mark_));
    if (scroll_) {
        connect(scroll_, &DocketHeaderScroll::travelledChanged, this, [this] {
            updateGeometry();
            relayout();
            update();
        });
    }
    setReviewLabel(std::move(reviewLabel));
    setAccessibleName(accessibleLabel());
}

void DocketPageHeader::setExpression(VantryExpression expression) {
    expression_ = expression;
    mark_->setLook(markColor(expression), expression);
}

void DocketPageHeader::setWords(DocketHeaderWords words) {
    if (words == words_) return;
    words_ = std::move(words);
    setAccessibleName(accessibleLabel());
    updateGeometry();
    relayout();
    update();
}

void DocketPageHeader::setReviewLabel(std::optional<QString> label) {
    if (label == reviewLabel_ && (review_ != nullptr) == label.has_value()) return;
    reviewLabel_ = std::move(label);
    ChildSwap::retire(review_);
    if (reviewLabel_) {
        review_ = new DocketTextButton(*reviewLabel_, std::nullopt, true, true, std::nullopt,
                                       [this] {
                                           const auto review = reviewAction_;
                                           if (review) review();
                                       },
                                       this);
        review_->show();
    }
    updateGeometry();
    relayout();
}

void DocketPageHeader::setAskBand(QWidget* band, std::function<void(double)> collapse) {
    if (band != askBand_) ChildSwap::retire(askBand_);
    askBand_ = band;
    askCollapse_ = std::move(collapse);
    if (askBand_) askBand_->setParent(this);
    updateGeometry();
    relayout();
}

void DocketPageHeader::setAsksAbout(bool asksAbout) {
    if (asksAbout == asksAbout_) return;
    asksAbout_ = asksAbout;
    updateGeometry();
    relayout();
    update();
}

DocketHeaderCollapse DocketPageHeader::collapse() const {
    return DocketHeaderCollapse::of(scroll_ ? scroll_->travelled() : 0, asksAbout_);
}

QFont DocketPageHeader::verdictFont() const {
    const DocketHeaderCollapse folded = collapse();
    return DocketFont::font({folded.verdictSize(), FontWeight::semibold}, KitEnvironment::of(this),
                            folded.verdictTracking());
}

bool DocketPageHeader::verdictOnOneLine() const {
    return collapse().verdictOnOneLine();
}

class DocketPageHeader::VerdictSetting {
public:
    static DocketTextSetting of(const DocketPageHeader& header) {
        DocketTextSetting setting;
        setting.text = QString::fromStdString(header.words_.verdict);
        setting.font = header.verdictFont();
        setting.emphasisFont = setting.font;
        setting.emphasis = docketEmphasisRanges(setting.text, header.words_.emphasis);
        setting.lineSpacing = header.collapse().verdictLineSpacing();
        setting.oneLine = header.verdictOnOneLine();
        return setting;
    }
};

double DocketPageHeader::verdictWidth(double width) const {
    double trailing = kVerdictSpacing + kSpacer;
    if (review_) trailing += review_->sizeHint().width();
    return std::clamp(width - trailing, 1.0, kVerdictMaxWidth);
}

DocketPageHeader::Geometry DocketPageHeader::geometryAt(double width) const {
    const DocketHeaderCollapse folded = collapse();
    Geometry geometry{};
    geometry.greetingTop = folded.paddingAbove();
    geometry.greetingHeight = kGreetingRow * (1 - folded.t);
    double below = geometry.greetingTop + geometry.greetingHeight;
    geometry.bandTop = below;
    geometry.bandHeight = 0;
    if (asksAbout_ && askBand_) {
        const double c = folded.askFraction;
        geometry.bandTop = below + 14 * (1 - c);
        geometry.bandHeight = std::max(askBand_->sizeHint().height(), askBand_->minimumHeight());
        below = geometry.bandTop + geometry.bandHeight + 14 * c;
    }
    geometry.verdictTop = below + folded.verdictGap();
    geometry.verdictHeight = verdict_.height(VerdictSetting::of(*this), verdictWidth(width));
    geometry.height = geometry.verdictTop + geometry.verdictHeight + folded.paddingBelow();
    return geometry;
}

QRectF DocketPageHeader::verdictRect() const {
    const Geometry geometry = geometryAt(width());
    return {0, geometry.verdictTop, verdictWidth(width()), geometry.verdictHeight};
}

void DocketPageHeader::relayout() {
    // The band's height follows its fold, so the fold comes first.
    if (askBand_ && asksAbout_ && askCollapse_) askCollapse_(collapse().askFraction);
    const Geometry geometry = geometryAt(width());
    const DocketHeaderCollapse folded = collapse();
    mark_->setGeometry(0, static_cast<int>(std::round(geometry.greetingTop)), static_cast<int>(kGreetingRow),
                       static_cast<int>(kGreetingRow));
    const int shown = static_cast<int>(std::ceil(geometry.greetingHeight));
    mark_->setMask(QRegion(0, 0, static_cast<int>(kGreetingRow), std::max(shown, 0)));
    mark_->setVisible(shown > 0);
    if (auto* fade = GraphicsEffects::owned<QGraphicsOpacityEffect>(mark_))
        fade->setOpacity(folded.greetingOpacity());
    if (askBand_) {
        const bool shown = asksAbout_;
        askBand_->setVisible(shown);
        if (shown) {
            askBand_->setGeometry(0, static_cast<int>(std::round(geometry.bandTop)), std::min(width(), 1300),
                                  static_cast<int>(std::round(geometry.bandHeight)));
        }
    }
    if (review_) {
        const QSize size = review_->sizeHint();
        // On the verdict's first baseline.
        const double baseline = geometry.verdictTop + QFontMetricsF(verdictFont()).ascent();
        const double buttonBaseline =
            2 + QFontMetricsF(DocketFont::font(DocketFont::body, KitEnvironment::of(this))).ascent() +
            (size.height() - 4 - QFontMetricsF(DocketFont::font(DocketFont::body, KitEnvironment::of(this))).height()) / 2;
        review_->setGeometry(QRectF(width() - size.width(), baseline - buttonBaseline, size.width(), size.height())
                                 .toRect());
    }
}

QSize DocketPageHeader::sizeHint() const {
    return {900, heightForWidth(900)};
}

int DocketPageHeader::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(geometryAt(width).height));
}

QString DocketPageHeader::accessibleLabel() const {
    return tr("%1. %2").arg(words_.greeting, QString::fromStdString(words_.verdict));
}

void DocketPageHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void DocketPageHeader::paintEvent(QPaintEvent* event) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const DocketHeaderCollapse folded = collapse();
    const Geometry geometry = geometryAt(width());
    // The mark, the ask band and whatever moves beneath repaint parts of the
    // header: only the texts they touch are set again.
    const QRectF greetingRow(0, geometry.greetingTop, width(), geometry.greetingHeight);
    const QRectF verdict(0, geometry.verdictTop, verdictWidth(width()), geometry.verdictHeight);
    const QRectF asked = event->rect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (geometry.greetingHeight > 0 && folded.greetingOpacity() > 0 && asked.intersects(greetingRow)) {
        painter.save();
        painter.setClipRect(greetingRow);
        painter.setOpacity(folded.greetingOpacity());
        const double centre = geometry.greetingTop + kGreetingRow / 2;
        const QFont greeting = DocketFont::font(DocketFont::greeting, environment);
        const QFont stamp = DocketFont::font(DocketFont::stamp, environment, 0.99);
        const QString stampText = words_.stamp.toUpper();
        const double stampWidth = QFontMetricsF(stamp).horizontalAdvance(stampText);
        const double greetingLeft = kGreetingRow + 10;
        const double greetingRoom = std::max(width() - greetingLeft - kSpacer - stampWidth, 1.0);
        auto baseline = [centre](const QFont& font) {
            const QFontMetricsF metrics(font);
            return centre + (metrics.ascent() - metrics.descent()) / 2;
        };
        painter.setFont(greeting);
        painter.setPen(toQColor(environment.color(tokens::inkBody)));
        painter.drawText(QPointF(greetingLeft, baseline(greeting)),
                         TextFit::line(words_.greeting, greeting, greetingRoom, TextCut::none, this));
        painter.setFont(stamp);
        painter.setPen(toQColor(environment.color(tokens::inkMuted)));
        painter.drawText(QPointF(width() - stampWidth, baseline(stamp)), stampText);
        painter.restore();
    }
    if (!asked.intersects(verdict)) return;
    verdict_.paint(painter, VerdictSetting::of(*this), verdict, toQColor(environment.color(tokens::inkMuted)),
                   toQColor(environment.color(tokens::inkLabel)));
}

DocketAnytimeFoot::DocketAnytimeFoot(int setAside, std::vector<DocketWithheld> withheld, bool offersAnytime,
                                     std::function<void()> bringBack, std::function<void()> checkup,
                                     std::function<void()> ask, QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (setAside >= 1) {
        const QString title = QString::fromStdString(
            formatCountMessage(tr("{count, plural, =1 {One set aside} other {# set aside}}").toStdString(), setAside));
        setAside_ = new DocketTextButton(title, "eye.slash", false, false, std::nullopt, std::move(bringBack), this);
    }
    if (offersAnytime) {
        checkup_ = new DocketTextButton(tr("Run a checkup"), "cross.case", false, false, std::nullopt,
                                        std::move(checkup), this);
        ask_ = new DocketTextButton(tr("Ask Vantry"), "sparkles", false, false, std::nullopt, std::move(ask), this);
    }
    for (const auto& entry : withheld) {
        rows_.push_back(new DocketQuietRow(entry.glyph, QString::fromStdString(entry.sentence), this));
    }
    relayout();
}

double DocketAnytimeFoot::topPadding() const {
    return setAside_ || checkup_ || !rows_.empty() ? 14 : 0;
}

QSize DocketAnytimeFoot::sizeHint() const {
    return {900, heightForWidth(900)};
}

int DocketAnytimeFoot::heightForWidth(int width) const {
    double height = topPadding();
    bool first = true;
    auto add = [&](double part) {
        if (!first) height += 6;
        height += part;
        first = false;
    };
    if (setAside_ || checkup_) {
        double line = 0;
        for (DocketTextButton* button : {setAside_, checkup_, ask_})
            if (button) line = std::max(line, static_cast<double>(button->sizeHint().height()));
        add(line);
    }
    for (DocketQuietRow* row : rows_) add(row->heightForWidth(width + 20));
    return static_cast<int>(std::ceil(height));
}

void DocketAnytimeFoot::relayout() {
    double y = topPadding();
    bool first = true;
    if (setAside_ || checkup_) {
        double line = 0;
        for (DocketTextButton* button : {setAside_, checkup_, ask_})
            if (button) line = std::max(line, static_cast<double>(button->sizeHint().height()));
        if (setAside_) {
            const QSize size = setAside_->sizeHint();
            setAside_->setGeometry(0, static_cast<int>(y + (line - size.height()) / 2), size.width(), size.height());
        }
        double right = width();
        for (DocketTextButton* button : {ask_, checkup_}) {
            if (!button) continue;
            const QSize size = button->sizeHint();
            right -= size.width();
            button->setGeometry(static_cast<int>(right), static_cast<int>(y + (line - size.height()) / 2), size.width(),
                                size.height());
            right -= 18;
        }
        y += line;
        first = false;
    }
    for (DocketQuietRow* row : rows_) {
        if (!first) y += 6;
        first = false;
        // Pulled out by 10 at both sides, so its glyph stands under the buttons' glyphs.
        const int rowHeight = row->heightForWidth(width() + 20);
        row->setGeometry(-10, static_cast<int>(y), width() + 20, rowHeight);
        y += rowHeight;
    }
}

void DocketAnytimeFoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

}  // namespace vantry
