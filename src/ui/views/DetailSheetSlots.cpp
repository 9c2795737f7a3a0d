#include "ui/views/DetailSheetSlots.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/AppIcons.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

KitText* slotText(const QString& text, const FontSpec& font, const Color& color, double tracking = 0) {
    return wrappedText(text, font, color, tracking);
}

QVBoxLayout* column(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// The app icon of an app's path at a fixed side, hidden from assistive
// technology: a removed app's remembered icon, else the desktop's.
class SubjectIcon : public QWidget {
public:
    explicit SubjectIcon(const QString& path) : icon_(AppIcons::appPathIcon(path.toStdString())) {
        setFixedSize(DetailSheetSubject::kIconSide, DetailSheetSubject::kIconSide);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(rect()), icon_.pixmap(size(), devicePixelRatioF()), QRectF());
    }

private:
    QIcon icon_;
};

}  // namespace

DetailSheetGroupCard::DetailSheetGroupCard(QWidget* content, QWidget* parent) : CardSurface(kCornerRadius, {}, parent) {
    contentLayout()->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    if (content) contentLayout()->addWidget(content);
}

DetailSheetEyebrow::DetailSheetEyebrow(const QString& text, QWidget* parent) : DetailSheetHeading(text, parent) {
    setContentsMargins(0, 0, kTrailingInset, 0);
}

DetailSheetHeader::DetailSheetHeader(const std::optional<QString>& eyebrow, QWidget* icon, QWidget* content,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = column(this, 10);
    if (eyebrow) {
        eyebrow_ = new DetailSheetEyebrow(*eyebrow);
        layout->addWidget(eyebrow_);
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    if (icon) line->addWidget(icon, 0, Qt::AlignTop);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(6);
    if (content) inner->addWidget(content);
    line->addLayout(inner, 1);
    layout->addLayout(line);
}

DetailSheetHero::DetailSheetHero(const QString& title, const std::optional<QString>& detail, QWidget* parent)
    : QWidget(parent), title_(title), detail_(detail) {
    AccessibleControl::installFactory();
    auto* layout = column(this, 6);
    layout->addWidget(slotText(title, {24, FontWeight::semibold}, tokens::inkLabel, -0.36));
    if (detail) layout->addWidget(slotText(*detail, tokens::text15, tokens::inkBody));
}

QString DetailSheetHero::accessibleLabel() const {
    return detail_ ? title_ + QStringLiteral(", ") + *detail_ : title_;
}

DetailSheetLede::DetailSheetLede(const QString& text, QWidget* parent) : QWidget(parent) {
    column(this, 0, {0, 16, 0, 16})->addWidget(slotText(text, {20, FontWeight::semibold}, tokens::inkLabel, -0.2));
}

DetailSheetSection::DetailSheetSection(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), heading_(detailSheetHeading(label)), card_(new DetailSheetGroupCard(content)) {
    auto* layout = column(this, kSpacing, {0, kTopPadding, 0, 0});
    layout->addWidget(heading_);
    layout->addWidget(card_);
}

DetailSheetNote::DetailSheetNote(const QString& label, const QString& text, QWidget* parent)
    : DetailSheetSection(label, slotText(text, tokens::text15, tokens::inkBody), parent) {}

DetailSheetFact::DetailSheetFact(const QString& label, const QString& text, QWidget* detail, QWidget* parent)
    : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 14, 0, 14);
    line->setSpacing(kSpacing);
    KitText* name = slotText(label, {12}, tokens::inkMuted);
    name->setFixedWidth(kLabelWidth);
    line->addWidget(name, 0, Qt::AlignTop);
    auto* value = new QVBoxLayout;
    value->setSpacing(6);
    value->addWidget(slotText(text, {14}, tokens::inkLabel));
    // Aligned, a detail of fixed size (a link) sits at the leading edge
    // without capping the column's width to its own.
    if (detail) value->addWidget(detail, 0, Qt::AlignLeft);
    value->addStretch(1);
    line->addLayout(value, 1);
    // The rule across the top takes no clicks.
    auto* rule = new Hairline(tokens::hairline, this);
    rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    rule->setObjectName(QStringLiteral("rule"));
    rule->setGeometry(0, 0, width(), 1);
    rule->raise();
    // Keeps the rule as wide as the row.
    class Stretch : public QObject {
    public:
        explicit Stretch(QWidget* row, QWidget* rule) : QObject(row), rule_(rule) { row->installEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize) rule_->setGeometry(0, 0, static_cast<QWidget*>(watched)->width(), 1);
            return false;
        }

    private:
        QWidget* rule_;
    };
    new Stretch(this, rule);
}

DetailSheetSubject::DetailSheetSubject(const QString& title, const std::optional<QString>& detail,
                                       const std::optional<QString>& iconPath,
                                       const std::optional<QString>& actionLabel, std::function<void()> action,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (iconPath) line->addWidget(new SubjectIcon(*iconPath), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(slotText(title, tokens::semibold13, tokens::inkLabel));
    if (detail) texts->addWidget(slotText(*detail, {11}, tokens::inkBody));
    line->addLayout(texts, 1);
    if (actionLabel && action) {
        auto* button = new ControlPillButton(*actionLabel, std::move(action));
        button->setAccessibleName(tr("%1, %2").arg(*actionLabel, title));
        line->addWidget(button, 0, Qt::AlignVCenter);
    }
}

DetailSheetLink::DetailSheetLink(const QString& title, std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
    auto* layout = column(this, 0, {0, 10, 0, 0});
    auto* link = new LinkButton(title, 13, FontWeight::semibold);
    connect(link, &LinkButton::clicked, this, [run = std::move(action)] {
        if (run) run();
    });
    layout->addWidget(link, 0, Qt::AlignLeft);
}

DetailSheetProvenance::DetailSheetProvenance(const QString& text, QWidget* parent)
    : QWidget(parent), text_(slotText(text, styleFont(TextStyle::caption), tokens::inkMuted)) {
    column(this, 0, {0, 16, 0, 0})->addWidget(text_);
    text_->setAccessibleName(tr("Readings taken: %1").arg(text));
}

}  // namespace vantry
