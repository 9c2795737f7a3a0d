#include "quicktools/views/QuickToolFace.h"

#include "monitoring/views/StripFace.h"
#include "quicktools/QuickToolCatalogue.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

Color inkOf(QuickToolID tool, bool on) {
    if (!on) return tokens::inkBody;
    return tool == QuickToolID::mic ? Color(tokens::amberText2) : Color(tokens::inkLabel);
}

constexpr int kRowPadding = 8;
constexpr int kRowSpacing = 12;
constexpr int kSymbolFrame = 22;

}  // namespace

// MARK: - Symbol

QuickToolSymbol::QuickToolSymbol(QuickToolID tool, bool on, int side, int symbolSize, QWidget* parent)
    : QAbstractButton(parent), tool_(tool), on_(on), side_(side), symbolSize_(symbolSize) {
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    // The control around it carries the name; the symbol is not read alone.
    setAccessibleName(QString());
}

void QuickToolSymbol::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

std::string QuickToolSymbol::symbol() const { return QuickToolCatalogue::faceSymbol(tool_, on_); }

Color QuickToolSymbol::ink() const { return inkOf(tool_, on_); }

void QuickToolSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box((side_ - symbolSize_) / 2.0, (side_ - symbolSize_) / 2.0, symbolSize_, symbolSize_);
    SymbolImage::paint(painter, box, symbol(), qcolor(inkOf(tool_, on_), KitEnvironment::of(this)));
}

// MARK: - Button face

QuickToolFace::QuickToolFace(QuickToolID tool, bool on, QWidget* parent) : QWidget(parent) {
    symbol_ = new QuickToolSymbol(tool, on, 20, 14);
    const std::optional<Color> tint =
        tool == QuickToolID::mic ? std::optional<Color>(Color(tokens::amberText2)) : std::nullopt;
    strip_ = new StripFace(symbol_, on, tint, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip_);
    connect(symbol_, &QAbstractButton::clicked, this, &QuickToolFace::pressed);
}

void QuickToolFace::setOn(bool on) {
    symbol_->setOn(on);
    strip_->setOn(on);
}

bool QuickToolFace::isOn() const { return symbol_->isOn(); }

// MARK: - Row face

QuickToolRowFace::QuickToolRowFace(QuickToolID tool, bool on, QWidget* parent)
    : HoverHighlight(12, parent), tool_(tool) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kRowPadding, kRowPadding, kRowPadding, kRowPadding);
    row->setSpacing(kRowSpacing);
    symbol_ = new QuickToolSymbol(tool, on, kSymbolFrame, 15);
    symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    title_ = new KitText(tr(QuickToolCatalogue::longTitle(tool).c_str()), FontSpec{13, FontWeight::medium},
                         tokens::inkLabel);
    title_->setWraps(true);
    explanation_ = new KitText(tr(QuickToolCatalogue::explanation(tool).c_str()), FontSpec{11}, tokens::inkMuted);
    explanation_->setWraps(true);
    for (KitText* text : {title_, explanation_}) {
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        text->setSizePolicy(policy);
        lines->addWidget(text);
    }
    row->addLayout(lines, 1);
    row->addSpacing(8);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void QuickToolRowFace::setOn(bool on) { symbol_->setOn(on); }

void QuickToolRowFace::setUnavailable(const std::optional<QString>& reason) {
    unavailable_ = reason;
    title_->setColor(reason ? Color(tokens::inkMuted) : Color(tokens::inkLabel));
    setCursor(reason ? Qt::ArrowCursor : Qt::PointingHandCursor);
    showExplanation();
}

void QuickToolRowFace::setWaiting(const std::optional<QString>& words) {
    waiting_ = words;
    showExplanation();
}

void QuickToolRowFace::showExplanation() {
    const QString text = unavailable_ ? *unavailable_
                         : waiting_   ? *waiting_
                                      : tr(QuickToolCatalogue::explanation(tool_).c_str());
    if (explanation_->text() == text) return;
    explanation_->setText(text);
    updateGeometry();
}
bool QuickToolRowFace::isOn() const { return symbol_->isOn(); }

int QuickToolRowFace::heightForWidth(int width) const {
    const int textWidth = std::max(1, width - 2 * kRowPadding - kSymbolFrame - kRowSpacing - 8);
    const int text = title_->heightForWidth(textWidth) + 2 + explanation_->heightForWidth(textWidth);
    return 2 * kRowPadding + std::max(kSymbolFrame, text);
}

void QuickToolRowFace::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) pressing_ = true;
}

void QuickToolRowFace::mouseReleaseEvent(QMouseEvent* event) {
    const bool pressed = pressing_;
    pressing_ = false;
    if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit this->pressed();
}

}  // namespace vantry
