/*
 * Draws two chevron buttons on one shared rounded plate and keeps them in step with a
 * NavigationHistory value. The constructor and setHistory() store the value and call refresh(),
 * which derives labels and enabled states from the titles. Clicks go to the actions in the stored
 * value, looked up at the moment of the click. The control paints the plate and the seam, and the
 * buttons, being children, paint their chevrons over it.
 */
#include "ui/views/NavigationHistoryControl.h"

#include "base/services/LocalizedText.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vantry {

namespace {

constexpr int kButtonWidth = 30;
constexpr int kHeight = 26;
constexpr qreal kSymbolSize = 14;

// One half of the control: the chevron, dimmed while disabled.
class ChevronButton : public VantryButton {
public:
    // The symbol pointer is kept, not copied, so it must outlive the button; the string literals
    // passed below do.
    explicit ChevronButton(const char* symbol) : VantryButton({8, false, true, 0}), symbol_(symbol) {
        setFixedSize(kButtonWidth, kHeight);
    }

protected:
    // Replaces the text label with the symbol, so the text set by refresh() is not drawn here.
    // Colours are read on each paint and so follow the environment.
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QColor tint = toQColor(environment.color(tokens::inkBody));
        if (!isEnabled()) tint = toQColor(environment.color(tokens::inkMuted.at(0.55)));
        // Centres the symbol: in a 30 by 26 rect the 14 square runs from (8, 6) to (22, 20).
        const QRectF box(rect.center().x() - kSymbolSize / 2, rect.center().y() - kSymbolSize / 2, kSymbolSize,
                         kSymbolSize);
        SymbolImage::paint(painter, box, symbol_, tint);
    }

private:
    const char* symbol_;
};

// Without a title the single word is used. Otherwise the title is looked up as a localized text
// itself and then put into the phrase, so "Disk" gives "Back to Disk" in English.
QString resolved(const std::optional<std::string>& title, const char* phrase, const char* word) {
    if (!title) return QString::fromStdString(localizedText(word));
    return QString::fromStdString(localizedText(phrase, {localizedText(title->c_str())}));
}

}  // namespace

NavigationHistoryControl::NavigationHistoryControl(NavigationHistory history, QWidget* parent)
    : QWidget(parent),
      history_(std::move(history)),
      back_(new ChevronButton("chevron.backward")),
      forward_(new ChevronButton("chevron.forward")) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The 1-pixel gap is where paintEvent() draws the seam.
    row->setSpacing(1);
    row->addWidget(back_);
    row->addWidget(forward_);
    // The labels carry page titles, which may be names from data.
    PlainToolTip::install(back_);
    PlainToolTip::install(forward_);
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // A title may come without an action, and calling an empty std::function throws, so both
        // are checked. Reading history_ here lets setHistory() swap the actions without connecting
        // again.
        if (history_.backTitle && history_.goBack) history_.goBack();
    });
    connect(forward_, &QAbstractButton::clicked, this, [this] {
        if (history_.forwardTitle && history_.goForward) history_.goForward();
    });
    refresh();
}

void NavigationHistoryControl::setHistory(NavigationHistory history) {
    history_ = std::move(history);
    refresh();
}

QString NavigationHistoryControl::backLabel(const NavigationHistory& history) {
    return resolved(history.backTitle, "Back to %@", "Back");
}

QString NavigationHistoryControl::forwardLabel(const NavigationHistory& history) {
    return resolved(history.forwardTitle, "Forward to %@", "Forward");
}

// Must run after each change of history_, since the buttons hold copies of what it derives.
void NavigationHistoryControl::refresh() {
    const QString back = backLabel(history_);
    const QString forward = forwardLabel(history_);
    back_->setText(back);
    back_->setToolTip(back);
    back_->setAccessibleName(back);
    // The title alone decides; a button with a title but no action is enabled and its click does
    // nothing.
    back_->setEnabled(history_.backTitle.has_value());
    forward_->setText(forward);
    forward_->setToolTip(forward);
    forward_->setAccessibleName(forward);
    forward_->setEnabled(history_.forwardTitle.has_value());
}

void NavigationHistoryControl::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 8), toQColor(environment.color(tokens::surfaceFill)));
    // The seam between the two halves.
    const qreal seam = back_->geometry().right() + 1;
    // Leaves 6 free above and below: at a height of 26 the line is 14 tall.
    painter.fillRect(QRectF(seam, 6, 1, height() - 12), toQColor(environment.color(tokens::hairline)));
}

}  // namespace vantry
