#include "overview/views/BentoWidgetBack.h"

#include "model/OverviewArrangement.h"
#include "overview/BentoArranging.h"
#include "overview/BentoLayout.h"
#include "overview/MetricTile.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoInk.h"
#include "overview/views/BentoWidgetView.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/SymbolImage.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPathStroker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vantry {

using namespace bento;

namespace {

// One segment of the back's rows, or its Done and Reset buttons.
class BackButton : public QAbstractButton {
public:
    enum class Kind { segment, done, reset };
    BackButton(const QString& text, Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
        setText(text);
        setAccessibleName(text);
        setFocusPolicy(Qt::StrongFocus);
        // The focus is the kit's ring's to show, in the button's own shape.
        FocusRing::setShape(this, kind_ == Kind::done ? 13 : 7);
        setCursor(Qt::PointingHandCursor);
    }
    void setSelected(bool selected) {
        selected_ = selected;
        setCheckable(kind_ == Kind::segment);
        setChecked(selected);
        update();
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        switch (kind_) {
            case Kind::done: return {metrics.horizontalAdvance(text()) + 24, 26};
            case Kind::reset: return {metrics.horizontalAdvance(text()) + 4, 26};
            case Kind::segment: return {metrics.horizontalAdvance(text()) + 12, 24};
        }
        return {};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment& environment = KitEnvironment::of(this);
        const QRectF box = QRectF(rect());
        QColor ink = token(this, tokens::inkLabel);
        QFont face = scaledFont(12.5, FontWeight::regular, FontDesign::standard, environment);
        switch (kind_) {
            case Kind::done:
                painter.fillPath(ContinuousShape::capsule(box), token(this, tokens::inkLabel.at(0.12)));
                face = scaledFont(13, FontWeight::regular, FontDesign::standard, environment);
                break;
            case Kind::reset:
                ink = token(this, tokens::inkMuted);
                face = scaledFont(12, FontWeight::regular, FontDesign::standard, environment);
                break;
            case Kind::segment:
                if (selected_) {
                    painter.fillPath(ContinuousShape::roundedRect(box, 7), token(this, tokens::inkLabel.at(0.16)));
                    face = scaledFont(12.5, FontWeight::semibold, FontDesign::standard, environment);
                } else {
                    ink = token(this, tokens::inkBody);
                }
                break;
        }
        painter.setFont(face);
        painter.setPen(ink);
        painter.drawText(box, kind_ == Kind::reset ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, text());
    }

private:
    Kind kind_;
    bool selected_ = false;
};

// A segmented row of the back: its segments share the width equally.
class SegmentRow : public QWidget {
public:
    explicit SegmentRow(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(3, 3, 3, 3);
        row->setSpacing(3);
    }
    void add(QAbstractButton* button) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        static_cast<QHBoxLayout*>(layout())->addWidget(button, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 10), token(this, tokens::inkLabel.at(0.08)));
    }
};

KitText* caption(const QString& text, QWidget* parent) {
    auto* label = new KitText(text, FontSpec{10.5, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted),
                              parent);
    label->setTracking(0.84);
    return label;
}

}  // namespace

BentoWidgetBack::BentoWidgetBack(BentoWidgetBackActions actions, BentoWidget widget, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), widget_(widget) {
    setFocusPolicy(Qt::StrongFocus);
    build();
}

std::vector<BentoWidgetBack::Control> BentoWidgetBack::controls(BentoWidget widget, bool customised) {
    std::vector<Control> order{{ControlKind::done, 0}, {ControlKind::ground, 0}, {ControlKind::ground, 1}};
    const int count = static_cast<int>(sizes(widget).size());
    for (int i = 0; i < count; ++i) order.push_back({ControlKind::size, i});
    if (customised) order.push_back({ControlKind::reset, 0});
    return order;
}

std::optional<BentoWidgetBack::Control> BentoWidgetBack::nextControl(const std::vector<Control>& order,
                                                                     std::optional<Control> current, int step) {
    if (order.empty()) return std::nullopt;
    if (!current) return order.front();
    const auto at = std::find(order.begin(), order.end(), *current);
    if (at == order.end()) return order.front();
    const long n = static_cast<long>(order.size());
    const long i = at - order.begin();
    return order[static_cast<std::size_t>(((i + step) % n + n) % n)];
}

QAbstractButton* BentoWidgetBack::button(Control control) const {
    for (const auto& [which, made] : buttons_) {
        if (which == control) return made;
    }
    return nullptr;
}

void BentoWidgetBack::build() {
    // A button of the back may be what asked for the new one.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) ChildSwap::retire(child);
    delete layout();
    buttons_.clear();
    const bool customised = actions_.customised(widget_);
    const WidgetGround ground = actions_.groundOf(widget_);
    const WidgetSize size = actions_.sizeOf(widget_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 14);
    auto* name = new KitText(QString::fromUtf8(title(widget_)), FontSpec{17, FontWeight::semibold},
                             Color(tokens::inkLabel), this);
    head->addWidget(name, 1);
    auto* done = new BackButton(tr("Done"), BackButton::Kind::done, this);
    connect(done, &QAbstractButton::clicked, this, [this] { actions_.turnBack(widget_); });
    head->addWidget(done);
    buttons_.push_back({{ControlKind::done, 0}, done});
    column->addLayout(head);

    column->addWidget(caption(tr("GROUND"), this));
    column->addSpacing(7);
    auto* grounds = new SegmentRow(this);
    const std::pair<const char*, WidgetGround> groundChoices[] = {{"Paper", WidgetGround::paper},
                                                                  {"Ink", WidgetGround::ink}};
    for (int i = 0; i < 2; ++i) {
        auto* segment = new BackButton(tr(groundChoices[i].first), BackButton::Kind::segment, grounds);
        segment->setSelected(ground == groundChoices[i].second);
        const WidgetGround chosen = groundChoices[i].second;
        connect(segment, &QAbstractButton::clicked, this, [this, chosen] { actions_.setGround(widget_, chosen); });
        grounds->add(segment);
        buttons_.push_back({{ControlKind::ground, i}, segment});
    }
    column->addWidget(grounds);
    column->addSpacing(14);

    column->addWidget(caption(tr("SIZE"), this));
    column->addSpacing(7);
    auto* sizeRow = new SegmentRow(this);
    const auto allowed = sizes(widget_);
    for (int i = 0; i < static_cast<int>(allowed.size()); ++i) {
        const WidgetSize choice = allowed[static_cast<std::size_t>(i)];
        auto* segment = new BackButton(tr(BentoArranging::sizeLabel(choice)), BackButton::Kind::segment, sizeRow);
        segment->setSelected(choice == size);
        connect(segment, &QAbstractButton::clicked, this, [this, choice] { actions_.setSize(widget_, choice); });
        sizeRow->add(segment);
        buttons_.push_back({{ControlKind::size, i}, segment});
    }
    column->addWidget(sizeRow);
    column->addStretch(1);
    if (customised) {
        auto* reset = new BackButton(tr("Reset this widget"), BackButton::Kind::reset, this);
        connect(reset, &QAbstractButton::clicked, this, [this] { actions_.reset(widget_); });
        column->addSpacing(10);
        column->addWidget(reset, 0, Qt::AlignLeft);
        buttons_.push_back({{ControlKind::reset, 0}, reset});
    }
    for (const auto& [which, made] : buttons_) {
        const Control control = which;
        connect(made, &QAbstractButton::pressed, this, [this, control] { focus_ = control; });
    }
}

void BentoWidgetBack::refresh() {
    const std::optional<Control> keep = focus_;
    build();
    for (const auto& [which, made] : buttons_) made->show();
    // The focus stays on its control while it exists.
    if (keep && button(*keep)) {
        focus_ = keep;
        button(*keep)->setFocus(Qt::OtherFocusReason);
    }
}

void BentoWidgetBack::setFocusTo(std::optional<Control> control) {
    focus_ = control;
    if (control) {
        if (QAbstractButton* made = button(*control)) made->setFocus(Qt::TabFocusReason);
    }
}

void BentoWidgetBack::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!focus_) setFocusTo(Control{ControlKind::done, 0});
}

bool BentoWidgetBack::focusNextPrevChild(bool next) {
    setFocusTo(nextControl(controls(widget_, actions_.customised(widget_)), focus_, next ? 1 : -1));
    return true;
}

void BentoWidgetBack::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        actions_.turnBack(widget_);
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Holding the key down moves the focus once.
        if (!event->isAutoRepeat()) {
            const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void BentoWidgetBack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()), kCorner);
    painter.fillPath(shape, token(this, tokens::surfacePanel));
    painter.setPen(QPen(token(this, tokens::hairline), 1));
    painter.drawPath(ContinuousShape::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCorner));
}

}  // namespace vantry
