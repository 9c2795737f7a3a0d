#include "files/views/FileTreeRow.h"

#include "files/views/FileTreeGutter.h"
#include "model/BTMItem.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/RowActionButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TapAction.h"
#include "ui/views/TrailingMetrics.h"
#include "ui/views/RevealOffer.h"

#include <QAccessibleActionInterface>
#include <QAction>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

const QString kRevealTitle = QStringLiteral("Show in Files");
const QString kCopyTitle = QStringLiteral("Copy Path");

constexpr FontSpec kBadgeFont{pixelSize(TextStyle::caption), FontWeight::regular, FontDesign::monospaced};

// The row's marker: monospaced caption in "amber-text", padded 7 by 2 on a
// capsule of "amber" at 18 %.
class FileTreeBadge : public QWidget, public AccessibleControl {
public:
    FileTreeBadge(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 2 * kPaddingX,
                static_cast<int>(std::ceil(metrics.height())) + 2 * kPaddingY};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousShape::capsule(QRectF(rect())), qcolor(tokens::amber.at(0.18), environment));
        painter.setFont(font());
        painter.setPen(qcolor(tokens::amberText, environment));
        painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text_);
    }

private:
    QFont font() const { return KitText::fontFor(kBadgeFont, KitEnvironment::of(this)); }

    static constexpr int kPaddingX = 7;
    static constexpr int kPaddingY = 2;
    QString text_;
};

}  // namespace

FileTreeRow::FileTreeRow(Item item, Actions actions, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), actions_(std::move(actions)) {
    AccessibleControl::installFactory();
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPaddingX, 0, kPaddingX, 0);
    row->setSpacing(kSpacing);

    checkbox_ = new Checkbox(item_.selected ? CheckState::on : CheckState::off, actions_.toggle, this);
    checkbox_->setLocked(!item_.enabled);
    checkbox_->setLockedHelp(item_.lockedHelp);
    checkbox_->setLabel(QString::fromStdString(item_.path));
    checkbox_->setColors(tokens::brand2, tokens::inkMuted);
    row->addWidget(checkbox_, 0, Qt::AlignVCenter);

    symbol_ = new SymbolGlyph(item_.symbol, pixelSize(TextStyle::subheadline), tokens::inkMuted, this);
    symbol_->setBoxWidth(16);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(6);
    title_ = new KitText(QString::fromStdString(item_.title), styleFont(TextStyle::callout, FontWeight::medium),
                         tokens::inkLabel, this);
    firstLine->addWidget(title_, 0);
    if (item_.detail) {
        dot_ = new KitText(QStringLiteral("·"), styleFont(TextStyle::caption), tokens::inkMuted, this);
        detail_ = new KitText(QString::fromStdString(*item_.detail), styleFont(TextStyle::caption), tokens::inkBody,
                              this);
        firstLine->addWidget(dot_, 0);
        firstLine->addWidget(detail_, 0);
    }
    firstLine->addStretch(1);
    texts->addLayout(firstLine);
    path_ = new KitText(shownPath(), FontSpec{pixelSize(TextStyle::caption), FontWeight::regular,
                                              FontDesign::monospaced},
                        tokens::inkMuted, this);
    path_->setElideMode(Qt::ElideMiddle);
    path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(path_);
    row->addLayout(texts, 1);

    if (item_.badge) {
        badge_ = new FileTreeBadge(*item_.badge, this);
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    }

    hoverButtons_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(hoverButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kSpacing);
    revealButton_ = new RowActionButton("folder", kRevealTitle, [this] { reveal(); }, hoverButtons_);
    copyButton_ = new RowActionButton("doc.on.doc", kCopyTitle, [this] { copyPath(); }, hoverButtons_);
    offerReveal(*revealButton_);
    buttons->addWidget(revealButton_);
    buttons->addWidget(copyButton_);
    hoverButtons_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(hoverButtons_, 0, Qt::AlignVCenter);
    MotionEffect::on(hoverButtons_)->setLook({.opacity = 0});
    for (QWidget* button : {static_cast<QWidget*>(revealButton_), static_cast<QWidget*>(copyButton_)}) {
        button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

    metrics_ = new TrailingMetrics(std::nullopt, item_.sizeBytes, tokens::inkLabel, RowChevron::leaf(), this);
    row->addWidget(metrics_, 0, Qt::AlignVCenter);

    auto* revealAction = new QAction(kRevealTitle, this);
    connect(revealAction, &QAction::triggered, this, [this] { reveal(); });
    offerReveal(*revealAction);
    auto* copyAction = new QAction(kCopyTitle, this);
    connect(copyAction, &QAction::triggered, this, [this] { copyPath(); });
    addAction(revealAction);
    addAction(copyAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    TapAction::attach(this, [this] {
        if (item_.enabled && actions_.toggle) actions_.toggle();
    });
}

QString FileTreeRow::shownPath() const {
    return QString::fromStdString(abbreviatingHome(item_.path, homeFolder()));
}

FileTreeGutter* FileTreeRow::gutter(int depth, bool continues, bool last, QWidget* parent) {
    return new FileTreeGutter(depth, continues, last, parent);
}

double FileTreeRow::hoverButtonsOpacity() const {
    return MotionEffect::on(hoverButtons_)->look().opacity;
}

void FileTreeRow::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    for (QWidget* button : {static_cast<QWidget*>(revealButton_), static_cast<QWidget*>(copyButton_)}) {
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !hovering);
    }
    const bool still = KitEnvironment::of(this).reduceMotion;
    MotionEffect::on(hoverButtons_)
        ->animateTo({.opacity = hovering ? 1.0 : 0.0},
                    still ? std::nullopt : std::optional<AnimationSpec>(tokens::hoverEase));
}

void FileTreeRow::reveal() {
    if (actions_.reveal) actions_.reveal(item_.path);
}

void FileTreeRow::copyPath() {
    if (actions_.copyText) actions_.copyText(shownPath().toStdString());
}

bool FileTreeRow::event(QEvent* event) {
    if (event->type() == QEvent::Enter) setHovering(true);
    if (event->type() == QEvent::Leave) setHovering(false);
    return QWidget::event(event);
}

QString FileTreeRow::accessibleLabel() const {
    QString label = QString::fromStdString(item_.title);
    if (item_.detail) label += QStringLiteral(", ") + QString::fromStdString(*item_.detail);
    return label;
}

QString FileTreeRow::accessibleValue() const {
    return item_.selected ? tr("Selected") : tr("Not selected");
}

QStringList FileTreeRow::accessibleActionNames() const {
    QStringList names;
    if (item_.enabled) names << QAccessibleActionInterface::pressAction();
    names << kRevealTitle << kCopyTitle;
    return names;
}

void FileTreeRow::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction() && item_.enabled && actions_.toggle) actions_.toggle();
    if (action == kRevealTitle) reveal();
    if (action == kCopyTitle) copyPath();
}

}  // namespace vantry
