#include "ui/views/TrailingMetrics.h"

#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"
#include "base/CountWording.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vantry {

namespace {

// The symbol's size in its 11-pixel column: the 10-pixel semibold glyph.
constexpr double kGlyphSize = 10;
// A text too long for its column shrinks this far before it is cut.
constexpr double kMinimumScale = 0.8;

class ChevronGlyph : public QWidget {
public:
    explicit ChevronGlyph(TrailingMetrics* metrics) : QWidget(metrics), metrics_(metrics) {
        setFixedWidth(TrailingMetrics::kChevronWidth);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hideFromAccessibility(this);
    }
    QSize sizeHint() const override { return {TrailingMetrics::kChevronWidth, TrailingMetrics::kChevronWidth}; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (metrics_->chevron().kind() == RowChevron::Kind::none) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QRectF box(0, 0, kGlyphSize, kGlyphSize);
        box.moveCenter(QRectF(rect()).center());
        painter.translate(box.center());
        painter.rotate(metrics_->chevronRotation());
        painter.translate(-box.center());
        SymbolImage::paint(painter, box, "chevron.right", qcolor(tokens::brand2, KitEnvironment::of(this)));
    }

private:
    TrailingMetrics* metrics_;
};

KitText* column(int width, const Color& color) {
    auto* text = new KitText(QString(), styleFont(TextStyle::caption).monospacedDigits(), color);
    text->setFixedWidth(width);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setMinimumScale(kMinimumScale);
    return text;
}

}  // namespace

TrailingMetrics::TrailingMetrics(std::optional<std::int64_t> files, std::optional<std::int64_t> bytes,
                                 const Color& byteTint, RowChevron chevron, QWidget* parent)
    : QWidget(parent),
      chevron_(chevron),
      files_(column(kFilesWidth, tokens::inkBody)),
      bytesLabel_(column(kBytesWidth, byteTint)),
      glyph_(new ChevronGlyph(this)),
      turn_(new MotionScope(tokens::expandSpring, chevron.rotation(), this)) {
    AccessibleControl::installFactory();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(files_, 0, Qt::AlignVCenter);
    row->addWidget(bytesLabel_, 0, Qt::AlignVCenter);
    row->addWidget(glyph_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(turn_, &MotionScope::valueChanged, glyph_, [this] { glyph_->update(); });
    setFiles(files);
    setBytes(bytes);
}

QString TrailingMetrics::fileCountText(std::int64_t files) {
    return QString::fromStdString(formatCountMessage(tr("{count, plural, one {# file} other {# files}}").toStdString(), files));
}

QString TrailingMetrics::filesText() const {
    return files_->text();
}

QString TrailingMetrics::bytesText() const {
    return bytesLabel_->text();
}

void TrailingMetrics::setFiles(std::optional<std::int64_t> files) {
    filesCount_ = files;
    files_->setText(files ? fileCountText(*files) : QString());
}

void TrailingMetrics::setBytes(std::optional<std::int64_t> bytes) {
    bytesCount_ = bytes;
    bytesLabel_->setText(bytes ? QString::fromStdString(formatByteCount(*bytes)) : QString());
}

void TrailingMetrics::setByteTint(const Color& tint) {
    bytesLabel_->setColor(tint);
}

void TrailingMetrics::setChevron(RowChevron chevron) {
    if (chevron == chevron_) return;
    const bool turns =
        chevron.kind() == RowChevron::Kind::disclosure && chevron_.kind() == RowChevron::Kind::disclosure;
    chevron_ = chevron;
    if (turns) {
        turn_->change(chevron.rotation(), KitEnvironment::of(this).reduceMotion);
    } else {
        turn_->changeWith(chevron.rotation(), std::nullopt);
    }
    glyph_->update();
}

double TrailingMetrics::chevronRotation() const {
    return turn_->value();
}

QAccessible::State TrailingMetrics::accessibleState(QAccessible::State state) const {
    if (!hasFigures()) state.invisible = true;
    return state;
}

}  // namespace vantry
