#include "docket/views/DocketDecisions.h"

#include "docket/views/DocketFont.h"
#include "docket/views/DocketText.h"
#include "overview/WidgetTone.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace vantry {

namespace {

QIcon menuIcon(const char* symbol, const QWidget* widget) {
    const QColor ink = toQColor(KitEnvironment::of(widget).color(tokens::inkBody));
    return QIcon(SymbolImage::pixmap(symbol, 16, ink, widget->devicePixelRatioF()));
}

QColor groundInk(WidgetGround ground, double opacity, const ViewEnvironment& environment) {
    const ColorName ink = ground == WidgetGround::ink ? ColorName("widget-ink-body") : ColorName("widget-ink");
    return toQColor(environment.color(ColorToken(ink, opacity)));
}

double restOpacity(WidgetGround ground) {
    return ground == WidgetGround::ink ? 0.55 : 0.62;
}

QColor blend(const QColor& from, const QColor& to, double amount) {
    auto lerp = [amount](float a, float b) { return static_cast<float>(a + (b - a) * amount); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

}  // namespace

void DocketDecisions::fill(QMenu* menu) const {
    QWidget* owner = menu->parentWidget() ? menu->parentWidget() : menu;
    auto add = [&](const QString& title, const char* symbol, const std::function<void()>& run) {
        QAction* action = menu->addAction(menuIcon(symbol, owner), title);
        action->setIconVisibleInMenu(true);
        QObject::connect(action, &QAction::triggered, menu, [run] {
            if (run) run();
        });
    };
    add(explainLabel, "questionmark.circle", explain);
    menu->addSeparator();
    add(QObject::tr("Skip for now"), "clock.arrow.circlepath", skip);
    add(muteLabel, "bell.slash", mute);
}

void DocketDecisions::attachRowMenu(QWidget* widget) const {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    const DocketDecisions decisions = *this;
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget, decisions](const QPoint& at) {
        auto* menu = new QMenu(widget);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        decisions.fill(menu);
        menu->popup(widget->mapToGlobal(at));
    });
}

DocketDecisionsButton::DocketDecisionsButton(DocketDecisions decisions, double edge, WidgetGround ground,
                                             QWidget* parent)
    : QAbstractButton(parent),
      decisions_(std::move(decisions)),
      edge_(edge),
      ground_(ground),
      hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("More about this"));
    connect(this, &QAbstractButton::clicked, this, &DocketDecisionsButton::open);
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

void DocketDecisionsButton::open() {
    if (!menu_) menu_ = new QMenu(this);
    menu_->clear();
    decisions_.fill(menu_);
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

QColor DocketDecisionsButton::discColor() const {
    return groundInk(ground_, 0.09 + 0.07 * hover_->value(), KitEnvironment::of(this));
}

QColor DocketDecisionsButton::glyphColor() const {
    const double rest = restOpacity(ground_);
    return groundInk(ground_, rest + (1 - rest) * hover_->value(), KitEnvironment::of(this));
}

QSize DocketDecisionsButton::sizeHint() const {
    const int side = static_cast<int>(std::ceil(edge_));
    return {side, side};
}

QStringList DocketDecisionsButton::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction()};
}

void DocketDecisionsButton::doAccessibleAction(const QString&) {
    open();
}

bool DocketDecisionsButton::hitButton(const QPoint& position) const {
    const QPointF centre = QRectF(rect()).center();
    const QPointF offset = QPointF(position) - centre;
    return std::hypot(offset.x(), offset.y()) <= edge_ / 2;
}

void DocketDecisionsButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    hover_->change(1, KitEnvironment::of(this).reduceMotion);
    QAbstractButton::enterEvent(event);
}

void DocketDecisionsButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    hover_->change(0, KitEnvironment::of(this).reduceMotion);
    QAbstractButton::leaveEvent(event);
}

void DocketDecisionsButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(QRectF(rect()).center() - QPointF(edge_ / 2, edge_ / 2), QSizeF(edge_, edge_));
    QPainterPath circle;
    circle.addEllipse(disc);
    painter.fillPath(circle, discColor());
    const double glyph = edge_ * 0.5;
    SymbolImage::paint(painter, QRectF(disc.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                       "ellipsis", glyphColor());
}

namespace {
constexpr double kTextGlyph = 12;
constexpr double kTextChevron = 10;
constexpr double kTextSpacing = 6;
constexpr double kTextPadding = 2;
}  // namespace

DocketTextButton::DocketTextButton(QString title, std::optional<std::string> glyph, bool accented,
                                   bool trailingChevron, std::optional<WidgetGround> ground,
                                   std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      glyph_(std::move(glyph)),
      accented_(accented),
      chevron_(trailingChevron),
      ground_(ground),
      action_(std::move(action)),
      hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        const std::function<void()> run = action_;
        if (run) run();
    });
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

QColor DocketTextButton::textColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor accent = toQColor(environment.color(toneColor(WidgetTone::standard, ground_.value_or(WidgetGround::paper))));
    if (accented_) return accent;
    const double hover = hover_->value();
    if (ground_) {
        const double rest = restOpacity(*ground_);
        return groundInk(*ground_, rest + (1 - rest) * hover, environment);
    }
    return blend(toQColor(environment.color(tokens::inkBody)), toQColor(environment.color(tokens::inkLabel)), hover);
}

QColor DocketTextButton::glyphColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor accent = toQColor(environment.color(toneColor(WidgetTone::standard, ground_.value_or(WidgetGround::paper))));
    if (accented_) return accent;
    const QColor rest = ground_ ? groundInk(*ground_, restOpacity(*ground_), environment)
                                : toQColor(environment.color(tokens::inkMuted));
    return blend(rest, accent, hover_->value());
}

QSize DocketTextButton::sizeHint() const {
    const QFont font = DocketFont::font(DocketFont::body, KitEnvironment::of(this));
    double width = QFontMetricsF(font).horizontalAdvance(text());
    if (glyph_) width += kTextGlyph + kTextSpacing;
    if (chevron_) width += kTextChevron + kTextSpacing;
    const double height = std::max(QFontMetricsF(font).height(), kTextGlyph) + 2 * kTextPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QStringList DocketTextButton::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void DocketTextButton::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void DocketTextButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    hover_->change(1, KitEnvironment::of(this).reduceMotion);
    QAbstractButton::enterEvent(event);
}

void DocketTextButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    hover_->change(0, KitEnvironment::of(this).reduceMotion);
    QAbstractButton::leaveEvent(event);
}

void DocketTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QFont font = DocketFont::font(DocketFont::body, KitEnvironment::of(this));
    const QColor ink = textColor();
    double x = box.left();
    if (glyph_) {
        SymbolImage::paint(painter, QRectF(x, box.center().y() - kTextGlyph / 2, kTextGlyph, kTextGlyph), *glyph_,
                           glyphColor());
        x += kTextGlyph + kTextSpacing;
    }
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += textWidth + kTextSpacing;
    if (chevron_) {
        SymbolImage::paint(painter, QRectF(x, box.center().y() - kTextChevron / 2, kTextChevron, kTextChevron),
                           "chevron.right", ink);
    }
}

namespace {
constexpr double kQuietGlyphColumn = 17;
constexpr double kQuietGlyph = 13;
constexpr double kQuietSpacing = 9;
constexpr double kQuietPadV = 8;
constexpr double kQuietPadH = 10;

DocketTextSetting quietSetting(const QString& sentence, const ViewEnvironment& environment) {
    DocketTextSetting setting;
    setting.text = sentence;
    setting.font = DocketFont::font(DocketFont::body, environment);
    setting.emphasisFont = setting.font;
    return setting;
}

double quietTextWidth(double width) {
    return std::max(width - 2 * kQuietPadH - kQuietGlyphColumn - kQuietSpacing, 1.0);
}
}  // namespace

DocketQuietRow::DocketQuietRow(std::string glyph, QString sentence, QWidget* parent)
    : QWidget(parent), glyph_(std::move(glyph)), sentence_(std::move(sentence)) {
    AccessibleControl::installFactory();
    setAccessibleName(sentence_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize DocketQuietRow::sizeHint() const {
    const DocketTextSetting setting = quietSetting(sentence_, KitEnvironment::of(this));
    const double width = setting.naturalWidth() + 2 * kQuietPadH + kQuietGlyphColumn + kQuietSpacing;
    return {static_cast<int>(std::ceil(width)), heightForWidth(static_cast<int>(std::ceil(width)))};
}

int DocketQuietRow::heightForWidth(int width) const {
    const double text = quietSetting(sentence_, KitEnvironment::of(this)).height(quietTextWidth(width));
    return static_cast<int>(std::ceil(std::max(text, kQuietGlyph) + 2 * kQuietPadV));
}

void DocketQuietRow::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = toQColor(environment.color(tokens::inkMuted));
    const DocketTextSetting setting = quietSetting(sentence_, environment);
    const double firstLine = QFontMetricsF(setting.font).height();
    const double glyphTop = kQuietPadV + (firstLine - kQuietGlyph) / 2;
    SymbolImage::paint(painter, QRectF(kQuietPadH, glyphTop, kQuietGlyph, kQuietGlyph), glyph_, ink);
    const double x = kQuietPadH + kQuietGlyphColumn + kQuietSpacing;
    setting.paint(painter, QRectF(x, kQuietPadV, quietTextWidth(width()), height() - 2 * kQuietPadV), ink);
}

}  // namespace vantry
