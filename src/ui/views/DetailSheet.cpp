#include "ui/views/DetailSheet.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/GlassFloatSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitScrollBar.h"
#include "ui/views/MotionScale.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/SymbolImage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace vantry {

namespace {

// Runs a change of the open sheet in the spring's transaction, or at once
// when the desktop reduces motion right now.
void inSheetMotion(const std::function<void()>& change) {
    if (KitEnvironment::systemReduceMotion()) {
        change();
        return;
    }
    MotionTransaction::Scope scope(tokens::snapSpring);
    change();
}

// The ring drawn over the opener's content.
class OpenerRing : public QWidget {
public:
    OpenerRing(QWidget* parent, double cornerRadius, const MotionScope* opacity)
        : QWidget(parent), cornerRadius_(cornerRadius), opacity_(opacity) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double opacity = opacity_->value();
        if (opacity <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(ContinuousShape::insetRoundedRect(QRectF(rect()), cornerRadius_, 2),
                           QPen(toQColor(KitEnvironment::of(this).color(tokens::brand2.at(opacity))), 2));
    }

private:
    double cornerRadius_;
    const MotionScope* opacity_;
};

}  // namespace

// --- close button

DetailSheetCloseButton::DetailSheetCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Close"));
    setAccessibleName(tr("Close"));
}

void DetailSheetCloseButton::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(environment.color(tokens::inkPrimary.at(isDown() ? 0.12 : 0.06))));
    painter.drawEllipse(QRectF(rect()));
    SymbolImage::paint(painter, QRectF(7, 7, 10, 10), "xmark", toQColor(environment.color(tokens::inkBody)));
}

// --- panel

DetailSheetPanel::DetailSheetPanel(std::function<void()> close, QWidget* content, QWidget* parent)
    : FloatingPanelSurface(kCornerRadius, parent), scroll_(new QScrollArea), close_(new DetailSheetCloseButton) {
    AccessibleControl::installFactory();
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    useKitScrollBars(scroll_);
    scroll_->viewport()->installEventFilter(this);
    contentLayout()->addWidget(scroll_);
    close_->setParent(body());
    connect(close_, &QAbstractButton::clicked, this, [run = std::move(close)] {
        if (run) run();
    });
    setContent(content);
}

void DetailSheetPanel::setContent(QWidget* content) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
    layout->addStretch(1);
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    scroll_->setWidget(holder);
    holder->installEventFilter(this);
    content_ = content;
    fitContent();
    close_->raise();
}

void DetailSheetPanel::fitContent() {
    QWidget* holder = scroll_->widget();
    if (!holder) return;
    // Wrapped texts take their height at the width they are shown at, the
    // scroll bar's room taken off once it shows.
    const int width = scroll_->viewport()->width();
    const int forWidth = holder->heightForWidth(width);
    // The larger of the two: a row that lays out side by side can tell less
    // for a width than it takes.
    const int natural = std::max(forWidth, holder->sizeHint().height());
    const int height = std::max({natural, holder->minimumSizeHint().height(), scroll_->viewport()->height()});
    if (holder->size() != QSize(width, height)) holder->resize(width, height);
    holder->layout()->activate();
}

bool DetailSheetPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool viewportResized = watched == scroll_->viewport() && event->type() == QEvent::Resize;
    const bool contentChanged = watched == scroll_->widget() && event->type() == QEvent::LayoutRequest;
    if (viewportResized || contentChanged) fitContent();
    return FloatingPanelSurface::eventFilter(watched, event);
}

void DetailSheetPanel::resizeEvent(QResizeEvent* event) {
    FloatingPanelSurface::resizeEvent(event);
    close_->move(body()->width() - kPadding - close_->width(), kPadding);
    close_->raise();
}

void DetailSheetPanel::mousePressEvent(QMouseEvent* event) {
    // The panel keeps every press on it; the shadow around it does not.
    if (panelRect().contains(event->position().toPoint())) {
        event->accept();
    } else {
        event->ignore();
    }
}

// --- presenter

DetailSheetPresenter::DetailSheetPresenter(QWidget* page, Binding<std::optional<QString>> item,
                                           std::function<QWidget*(const QString&)> sheet)
    : QObject(page), page_(page), item_(std::move(item)), sheet_(std::move(sheet)) {
    page_->installEventFilter(this);
    auto* escape = EscapeShortcut::make(page_, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &DetailSheetPresenter::dismissIfOpen);
    refresh();
}

DetailSheetPresenter::~DetailSheetPresenter() = default;

QRect DetailSheetPresenter::panelFrame() const {
    return {page_->width() - kMargin - DetailSheetPanel::kWidth, kMargin, DetailSheetPanel::kWidth,
            std::max(page_->height() - 2 * kMargin, 0)};
}

void DetailSheetPresenter::refresh() {
    const std::optional<QString> wanted = item_.value();
    if (wanted == shown_) return;
    const std::optional<AnimationSpec> animation =
        KitEnvironment::of(page_).reduceMotion ? std::nullopt : std::optional(tokens::snapSpring);
    if (!wanted) {
        shown_.reset();
        if (DetailSheetPanel* leaving = panel_) {
            panel_ = nullptr;
            // The keys come back to the page the sheet stood over.
            if (leaving->isAncestorOf(QApplication::focusWidget()) || leaving->hasFocus()) page_->setFocus();
            MotionTransition::remove(leaving, Transition::move(Qt::RightEdge), animation,
                                     [leaving] { leaving->deleteLater(); });
        }
        return;
    }
    QWidget* content = sheet_ ? sheet_(*wanted) : nullptr;
    shown_ = wanted;
    if (panel_) {
        panel_->setContent(content);
        return;
    }
    panel_ = new DetailSheetPanel([this] { dismiss(); }, content, page_);
    panel_->setPanelGeometry(panelFrame());
    panel_->raise();
    MotionTransition::insert(panel_, Transition::move(Qt::RightEdge), animation);
    // Escape closes the sheet from its first frame, wherever the focus was
    // (a press on a control that takes none leaves it outside the page).
    panel_->setFocus(Qt::OtherFocusReason);
}

void DetailSheetPresenter::dismiss() {
    inSheetMotion([this] { item_.write(std::nullopt); });
    refresh();
}

void DetailSheetPresenter::dismissIfOpen() {
    if (item_.value()) dismiss();
}

bool DetailSheetPresenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != page_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // Only a press that reached the page itself: nothing on it took it.
        dismissIfOpen();
    } else if (event->type() == QEvent::Resize && panel_) {
        panel_->setPanelGeometry(panelFrame());
    }
    return false;
}

// --- opener

DetailSheetOpener::DetailSheetOpener(QWidget* content, bool isOpen, double cornerRadius, const QString& label,
                                     std::function<void()> open, QWidget* parent)
    : QAbstractButton(parent),
      content_(content),
      isOpen_(isOpen),
      cornerRadius_(cornerRadius),
      open_(std::move(open)),
      ringOpacity_(new MotionScope(tokens::hoverEase, isOpen ? 1 : 0, this)) {
    if (content_) content_->setParent(this);
    ring_ = new OpenerRing(this, cornerRadius_, ringOpacity_);
    ring_->raise();
    connect(ringOpacity_, &MotionScope::valueChanged, ring_, qOverload<>(&QWidget::update));
    // Pressed by what it shows; the sheet it opens is the description.
    setAccessibleName(label);
    setAccessibleDescription(tr("Opens %1").arg(label));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (open_) inSheetMotion(open_);
    });
    connect(this, &QAbstractButton::pressed, this, [this] {
        MotionTransaction::Scope scope(tokens::tapEase);
        MotionScale::apply(this, 0.985, true);
    });
    connect(this, &QAbstractButton::released, this, [this] {
        MotionTransaction::Scope scope(tokens::tapEase);
        MotionScale::apply(this, 0.985, false);
    });
}

void DetailSheetOpener::setOpen(bool isOpen) {
    isOpen_ = isOpen;
    ringOpacity_->change(isOpen ? 1 : 0, KitEnvironment::of(this).reduceMotion);
}

double DetailSheetOpener::ringOpacity() const {
    return ringOpacity_->value();
}

QSize DetailSheetOpener::sizeHint() const {
    return content_ ? content_->sizeHint() : QSize();
}

QSize DetailSheetOpener::minimumSizeHint() const {
    return content_ ? content_->minimumSizeHint() : QSize();
}

bool DetailSheetOpener::hasHeightForWidth() const { return content_ && content_->hasHeightForWidth(); }

int DetailSheetOpener::heightForWidth(int width) const {
    return content_ ? content_->heightForWidth(width) : QAbstractButton::heightForWidth(width);
}

bool DetailSheetOpener::hitButton(const QPoint& pos) const {
    return ContinuousShape::roundedRect(QRectF(rect()), cornerRadius_).contains(QPointF(pos));
}

void DetailSheetOpener::paintEvent(QPaintEvent*) {}

void DetailSheetOpener::resizeEvent(QResizeEvent*) {
    if (content_) content_->setGeometry(rect());
    ring_->setGeometry(rect());
    ring_->raise();
}

}  // namespace vantry
