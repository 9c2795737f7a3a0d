#include "ui/views/DetailSheetActions.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/StatusChip.h"
#include "ui/views/WrappedText.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

class BorderedButton : public QAbstractButton {
public:
    BorderedButton(const QString& label, bool destructive) : destructive_(destructive) {
        setText(label);
        setFocusPolicy(Qt::StrongFocus);
        FocusRing::setShape(this, 7);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2 * 14, 30};
    }

protected:
    QFont font() const { return kitFont(TextStyle::body, KitEnvironment::of(this)); }

    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const ColorToken tint = destructive_ ? tokens::red : tokens::inkPrimary;
        const double wash = isDown() ? 0.18 : 0.08;
        painter.fillPath(ContinuousShape::roundedRect(plate, 7), toQColor(environment.color(tint.at(wash))));
        // The focus is the kit's ring's to show.
        painter.strokePath(ContinuousShape::insetRoundedRect(plate, 7, 1),
                           QPen(toQColor(environment.color(tint.at(0.22))), 1));
        painter.setFont(font());
        painter.setPen(toQColor(environment.color(destructive_ ? tokens::redText : tokens::inkLabel)));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Only Space clicks: Return never runs a sheet's action by default.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    bool destructive_;
};

KitText* wrapped(const QString& text, const FontSpec& font) {
    return wrappedText(text, font, tokens::inkBody);
}

}  // namespace

QAbstractButton* makeBorderedButton(const QString& label, std::optional<ButtonRole> role,
                                    std::function<void()> action) {
    auto* button = new BorderedButton(label, isDestructive(role));
    QObject::connect(button, &QAbstractButton::clicked, button, [run = std::move(action)] {
        if (run) run();
    });
    return button;
}

DetailSheetAction::DetailSheetAction(const QString& label, const QString& outcome, std::optional<ButtonRole> role,
                                     bool holds, std::function<void()> action, QWidget* parent)
    : QWidget(parent), label_(label), role_(role) {
    AccessibleControl::installFactory();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(5);
    if (holds) {
        hold_ = new HoldToConfirmButton(label, std::nullopt, isDestructive() ? Color(tokens::redDeep) : Color(tokens::brand2),
                                        tokens::white, PrimaryPillStyle::Size::bar, std::move(action));
        hold_->setNamesGesture(true);
        layout->addWidget(hold_, 0, Qt::AlignLeft);
    } else {
        button_ = makeBorderedButton(label, role, std::move(action));
        layout->addWidget(button_, 0, Qt::AlignLeft);
    }
    layout->addWidget(wrapped(outcome, tokens::text13));
    setAccessibleDescription(outcome);
}

DetailSheetStatus::DetailSheetStatus(const QString& value, ChipTier tier, const QString& summary, QWidget* parent)
    : QWidget(parent), value_(value), summary_(summary), chip_(new StatusChip(value, tier)) {
    AccessibleControl::installFactory();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(chip_, 0, Qt::AlignLeft);
    layout->addWidget(wrapped(summary, tokens::text15));
}

QString DetailSheetStatus::accessibleLabel() const {
    return value_ + QStringLiteral(", ") + summary_;
}

}  // namespace vantry
