#include "disk/views/QuickLookParts.h"

#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KeyCapLabel.h"
#include "ui/views/KeyCapLegend.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScale.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <chrono>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

constexpr double kFlashScale = 1.12;

}  // namespace

// MARK: NavArrow

NavArrow::NavArrow(std::string symbol, QString key, QString label, QWidget* parent)
    : VantryButton(VantryButtonStyle{999, true, true, 0}, parent), symbol_(std::move(symbol)), key_(std::move(key)) {
    setAccessibleName(label);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void NavArrow::setFlashing(bool flashing) {
    if (flashing == flashing_) return;
    flashing_ = flashing;
    MotionScale::apply(this, kFlashScale, flashing_);
}

void NavArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QRectF circle((width() - kCircle) / 2.0, 0, kCircle, kCircle);
    ShadowPainter::paint(painter, circle, kCircle / 2.0, Shadow{QColor(0, 0, 0, 36), 12, QPointF(0, 4)});
    const Color fill = environment.reduceTransparency ? Color(tokens::surfacePanel) : Color(tokens::surfaceCard).opacity(0.86);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(fill, environment));
    painter.drawEllipse(circle);
    if (const double wash = washOpacity(); wash > 0) {
        painter.setBrush(qcolor(Color(tokens::inkLabel).opacity(wash), environment));
        painter.drawEllipse(circle);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(qcolor(tokens::hairline, environment), 0.5));
    painter.drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));
    const QColor ink = qcolor(isEnabled() ? tokens::inkLabel : tokens::inkMuted, environment);
    SymbolImage::paint(painter, QRectF(circle.center() - QPointF(7, 7), QSizeF(14, 14)), symbol_, ink);
    if (showsKey()) {
        const QSizeF cap = KeyCapLabel::capSize(key_, environment);
        KeyCapLabel::paint(painter, QRectF(QPointF((width() - cap.width()) / 2.0, kCircle + 5), cap), key_, false,
                           environment);
    }
}

// MARK: Header

DiskQuickLookHeader::DiskQuickLookHeader(QWidget* parent)
    : QWidget(parent),
      name_(new KitText({}, FontSpec{16, FontWeight::semibold}, tokens::inkLabel)),
      meta_(new KitText({}, FontSpec{13, FontWeight::regular, FontDesign::monospaced}, tokens::inkLabel)),
      phrase_(new KitText({}, FontSpec{13, FontWeight::regular, FontDesign::monospaced}, tokens::inkBody)),
      elsewhere_(new QWidget),
      elsewhereNote_(new KitText({}, FontSpec{13}, tokens::inkLabel)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(34 + 12, 0, 0, 0);  // the icon is painted in the margin
    row->setSpacing(12);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    name_->setElideMode(Qt::ElideMiddle);
    text->addWidget(name_);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(6);
    meta_->setElideMode(Qt::ElideMiddle);
    meta->addWidget(meta_);
    meta->addWidget(phrase_);
    meta->addStretch(1);
    text->addLayout(meta);
    row->addLayout(text, 1);
    row->addSpacing(16);
    auto* note = new QVBoxLayout(elsewhere_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(2);
    note->addWidget(new KitText(tr("Elsewhere"), FontSpec{11, FontWeight::semibold}, tokens::inkBody), 0,
                    Qt::AlignRight);
    note->addWidget(elsewhereNote_, 0, Qt::AlignRight);
    elsewhere_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(elsewhere_);
    setMinimumHeight(38);
    setFile(std::nullopt, std::nullopt);
}

void DiskQuickLookHeader::setFile(const std::optional<FileCandidate>& file, std::optional<QuickLookElsewhere> elsewhere) {
    file_ = file;
    name_->setText(file ? qs(file->name) : QString());
    const auto phrase =
        file ? QuickLookWording::lastOpenedPhrase(file->lastOpened, std::chrono::system_clock::now()) : std::nullopt;
    std::string meta = QuickLookWording::metaLine(file, homeFolder());
    if (phrase) meta += " \u00B7";
    meta_->setText(qs(meta));
    phrase_->setVisible(phrase.has_value());
    if (phrase) {
        phrase_->setText(qs(phrase->text));
        phrase_->setFontSpec(FontSpec{13, phrase->emphasised ? FontWeight::semibold : FontWeight::regular,
                                      FontDesign::monospaced});
        phrase_->setColor(phrase->emphasised ? Color(tokens::amberText2) : Color(tokens::inkBody));
    }
    elsewhere_->setVisible(elsewhere.has_value());
    if (elsewhere) elsewhereNote_->setText(qs(QuickLookWording::elsewhereNote(*elsewhere)));
    update();
}

QString DiskQuickLookHeader::accessibleLabel() const {
    QStringList parts;
    for (KitText* text : {name_, meta_, phrase_}) {
        if (text->isVisibleTo(this) && !text->text().isEmpty()) parts << text->text();
    }
    if (elsewhere_->isVisibleTo(this)) parts << tr("Elsewhere") + QStringLiteral(": ") + elsewhereNote_->text();
    return parts.join(QStringLiteral(", "));
}

void DiskQuickLookHeader::paintEvent(QPaintEvent*) {
    if (!file_) return;
    QPainter painter(this);
    const QIcon icon = FileTypeIcon::image(file_->name, file_->isDirectory);
    SymbolImage::paintIcon(painter, QRectF(0, (height() - 34) / 2, 34, 34), icon,
                           qcolor(tokens::inkBody, KitEnvironment::of(this)));
}

// MARK: Progress bar

QuickLookProgressBar::QuickLookProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Position in this walk"));
}

void QuickLookProgressBar::setPosition(std::int64_t position, std::int64_t count) {
    position_ = position;
    count_ = count;
    update();
}

double QuickLookProgressBar::fraction() const {
    if (count_ <= 0) return 0;
    return std::clamp(static_cast<double>(position_) / static_cast<double>(count_), 0.0, 1.0);
}

QString QuickLookProgressBar::accessibleValue() const { return qs(QuickLookWording::positionText(position_, count_)); }

void QuickLookProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QRectF track = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(Color(tokens::brand2).opacity(0.16), environment));
    painter.drawPath(ContinuousShape::capsule(track));
    QRectF done = track;
    done.setWidth(track.width() * fraction());
    if (done.width() <= 0) return;
    painter.setBrush(qcolor(tokens::brand2, environment));
    painter.drawPath(ContinuousShape::capsule(done));
}

// MARK: Status line

QuickLookStatusLine::QuickLookStatusLine(QWidget* parent)
    : QWidget(parent),
      position_(new KitText({}, FontSpec{11, FontWeight::regular, FontDesign::monospaced, true}, tokens::inkBody)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addWidget(position_);
    row->addWidget(new KeyCapLegend({KeyCapLegend::Entry{{QStringLiteral("space")}, tr("Close")}}));
    row->addStretch(1);
}

void QuickLookStatusLine::setPosition(std::optional<std::int64_t> position, std::int64_t count) {
    position_->setVisible(position.has_value());
    if (position) position_->setText(qs(QuickLookWording::positionText(*position, count)));
}

// MARK: Utility bar

QuickLookUtilityBar::QuickLookUtilityBar(std::function<void()> onReveal, std::function<void()> onOpen,
                                         std::function<void()> onReview, QWidget* parent)
    : QWidget(parent),
      onReview_(std::move(onReview)),
      reveal_(new KeyCapButton(tr("Show in Files"), QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText),
                               std::nullopt, false)),
      open_(new KeyCapButton(tr("Open"), QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText),
                             std::nullopt, false)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(9);
    connect(reveal_, &QAbstractButton::clicked, this, [onReveal = std::move(onReveal)] {
        if (onReveal) onReveal();
    });
    connect(open_, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen) onOpen();
    });
    offerReveal(*reveal_);
    row->addWidget(reveal_);
    row->addWidget(open_);
    row->addStretch(1);
    row->addSpacing(16);
    setSelectedCount(0);
}

void QuickLookUtilityBar::setSelectedCount(std::int64_t count) {
    if (count == count_) return;
    count_ = count;
    ChildSwap::retire(review_);
    if (count < 1) return;
    review_ = new PrimaryPillButton(qs(QuickLookWording::reviewTitle(count)), PrimaryPillStyle::Size::bar,
                                    tokens::brand2, tokens::white, std::nullopt, false, [this] {
                                        if (onReview_) onReview_();
                                    });
    static_cast<QHBoxLayout*>(layout())->addWidget(review_);
}

// MARK: Close button

QuickLookCloseButton::QuickLookCloseButton(std::function<void()> action, QWidget* parent)
    : VantryButton(VantryButtonStyle{999, true, true, 0}, parent) {
    setAccessibleName(tr("Close Preview"));
    setFixedSize(26, 26);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void QuickLookCloseButton::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    painter.setPen(QPen(qcolor(tokens::hairline, environment), 1));
    painter.setBrush(qcolor(tokens::surfaceCard, environment));
    painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    SymbolImage::paint(painter, QRectF(rect.center() - QPointF(5.5, 5.5), QSizeF(11, 11)), "xmark",
                       qcolor(tokens::inkBody, environment));
}

}  // namespace vantry
