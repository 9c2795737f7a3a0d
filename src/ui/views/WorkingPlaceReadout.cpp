/*
 * Shows one WorkingPlace value through several small widgets laid over an animated plate. The
 * constructor and setPlace store the value first and then hand each child its share; the children
 * keep that share and paint themselves from it, while the label for assistive technology is built
 * from the stored value itself. The plate lies outside the layout, so event() has to give it its
 * size. The item line also depends on Reduce Motion, so it is set again when the environment
 * changes and not only when a new place comes.
 */
#include "ui/views/WorkingPlaceReadout.h"

#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MotionCrossfade.h"
#include "ui/views/NumericRoll.h"
#include "ui/views/ProgressPlate.h"
#include "ui/views/TextFit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

constexpr double kQuiet = 0.62;
constexpr double kBright = 0.96;

QColor white(double opacity) {
    QColor color(Qt::white);
    color.setAlphaF(opacity);
    return color;
}

QFont crumbFont(bool medium) {
    return kitFont(FontSpec{12, medium ? FontWeight::medium : FontWeight::regular});
}

class FolderIcon : public QWidget {
public:
    FolderIcon() {
        setFixedSize(16, 16);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        iconForContentType("inode/directory").paint(&painter, rect());
    }
};

}  // namespace

// The crumbs line: the outer part and "›" quiet, the folder bright.
class WorkingPlaceCrumbs : public QWidget {
public:
    void setCrumbs(const ScanCrumbs& crumbs) {
        crumbs_ = crumbs;
        // The hint is measured from the crumbs, so the layout has to ask for it again; a repaint
        // alone would keep the old width.
        updateGeometry();
        update();
    }
    const ScanCrumbs& crumbs() const { return crumbs_; }

    // Adds up the same pieces, fonts and gaps that paintEvent draws, so the two must change
    // together. With an outer part of 40, a separator of 3 and a folder of 60 the width is 40 + 4
    // + 3 + 4 + 60 = 111; without an outer part it is just 60. Rounding up keeps a fraction of a
    // pixel from cutting the last letter.
    QSize sizeHint() const override {
        const QFontMetricsF quiet(crumbFont(false));
        double width = QFontMetricsF(crumbFont(true)).horizontalAdvance(QString::fromStdString(crumbs_.trailing));
        if (crumbs_.leading) {
            width += quiet.horizontalAdvance(QString::fromStdString(*crumbs_.leading)) + kSpacing +
                     QFontMetricsF(separatorFont()).horizontalAdvance(kSeparator) + kSpacing;
        }
        return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(quiet.height()))};
    }
    // A least width of 0 lets the layout squeeze the line below its text; paintEvent then cuts
    // what does not fit.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        double x = 0;
        const double middle = height() / 2.0;
        // Draws one piece at x and moves x past what was really drawn plus the gap, so pieces must
        // be drawn from left to right. The earlier pieces take their room first: in a width of
        // 100, an outer part of 70 and a separator of 3 leave 100 - 74 - 7 = 19 for the folder. x
        // can run past the width, hence the floor of 0 on the room left.
        auto draw = [&](const QString& text, const QFont& font, double opacity) {
            const QFontMetricsF metrics(font);
            painter.setFont(font);
            painter.setPen(white(opacity));
            const QString shown = TextFit::line(text, metrics, std::max(width() - x, 0.0), TextCut::tail, this);
            // drawText takes the baseline here, not the top. With a height of 20, an ascent of 11
            // and a descent of 3 it is 10 + 4 = 14, so the letters span 3 to 17 and stand centred.
            painter.drawText(QPointF(x, middle + (metrics.ascent() - metrics.descent()) / 2), shown);
            x += metrics.horizontalAdvance(shown) + kSpacing;
        };
        if (crumbs_.leading) {
            draw(QString::fromStdString(*crumbs_.leading), crumbFont(false), kQuiet);
            draw(kSeparator, separatorFont(), kQuiet);
        }
        draw(QString::fromStdString(crumbs_.trailing), crumbFont(true), kBright);
    }

private:
    static QFont separatorFont() { return kitFont(FontSpec{10}); }
    static constexpr int kSpacing = 4;
    inline static const QString kSeparator = QStringLiteral("\u203A");

    ScanCrumbs crumbs_;
};

// The item line, its middle cut when it does not fit.
class WorkingPlaceFile : public QWidget {
public:
    WorkingPlaceFile() { hideFromAccessibility(this); }

    void setText(const QString& text) {
        text_ = text;
        update();
    }
    const QString& text() const { return text_; }

    // Asks for no more width than the indent, so a long path never widens the readout; the text
    // uses whatever width the column gets.
    QSize sizeHint() const override { return {kIndent, static_cast<int>(std::ceil(QFontMetricsF(font()).height()))}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        painter.setFont(font());
        painter.setPen(white(kQuiet));
        // A widget narrower than the indent gets an empty line, not a negative width.
        const QRectF line(kIndent, 0, std::max(width() - kIndent, 0), height());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         TextFit::line(text_, metrics, line.width(), TextCut::middle, this));
    }

private:
    static QFont font() { return kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced}); }
    static constexpr int kIndent = 24;  // starts under the crumbs, past the icon

    QString text_;
};

// The percent done, rolling its digits.
class WorkingPlacePercent : public QWidget {
public:
    WorkingPlacePercent() : roll_(new NumericRoll(this)) {
        hideFromAccessibility(this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The roll is a plain object that paints through this widget, so each change it reports
        // has to become a repaint here.
        QObject::connect(roll_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
    }

    // Hands over the text and the number behind it together. The size policy is fixed, so the
    // layout must be told that the hint may have changed: "10%" needs more room than "9%".
    void setFraction(double fraction, bool reduceMotion) {
        const QString text = QString::fromStdString(WorkingPlace::percentText(fraction, currentLocale()));
        roll_->setFigure(text, fraction, reduceMotion);
        updateGeometry();
    }
    QString text() const { return roll_->text(); }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(roll_->text()))),
                static_cast<int>(std::ceil(metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        roll_->paint(painter, QRectF(rect()), Qt::AlignRight, font(), white(kBright));
    }

private:
    static QFont font() { return kitFont(FontSpec{30, FontWeight::bold}.monospacedDigits()); }

    NumericRoll* roll_;
};

WorkingPlaceReadout::WorkingPlaceReadout(const WorkingPlace& place, QWidget* parent)
    : QWidget(parent),
      place_(place),
      // The readout's clip of 12 over the plate's own 8 leaves corners of 12.
      plate_(new ProgressPlate(kCornerRadius, this)),
      crumbs_(new WorkingPlaceCrumbs),
      file_(new WorkingPlaceFile),
      percent_(new WorkingPlacePercent) {
    // The other parts carry no label for the readout as a whole; the widget itself speaks through
    // AccessibleControl.
    AccessibleControl::installFactory();
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* crumbsLine = new QHBoxLayout;
    crumbsLine->setSpacing(4);
    crumbsLine->addWidget(new FolderIcon);
    crumbsLine->addWidget(crumbs_, 1);
    column->addLayout(crumbsLine);
    column->addWidget(file_);
    // The parts were made without a parent. Joining the column to the row, which belongs to this
    // widget, makes them its children, and so it deletes them.
    row->addLayout(column, 1);
    row->addSpacing(8);  // the least room between the texts and the percent
    row->addWidget(percent_, 0, Qt::AlignVCenter);
    // The plate is a sibling of the texts, so it must be at the bottom of the stack or it would
    // cover them.
    plate_->lower();
    crumbs_->setCrumbs(place_.crumbs);
    plate_->setFraction(place_.fraction);
    plate_->setWorking(place_.isWorking);
    // The first figure is set with reduceMotion true, as there is no earlier figure to roll from.
    percent_->setFraction(place_.fraction, true);
    file_->setText(fileText());
}

// The new place is stored before anything else, as fileText(), accessibleLabel() and the
// crossfade's change all read place_. The old one is kept just to compare crumbs: a new item or
// fraction in the same folder must not start a crossfade.
void WorkingPlaceReadout::setPlace(const WorkingPlace& place) {
    const WorkingPlace previous = std::exchange(place_, place);
    if (previous.crumbs != place_.crumbs) {
        // Reads place_ and not the parameter, so the change does not depend on how long the
        // caller's object lives.
        MotionCrossfade::change(crumbs_, tokens::snapSpring, [this] { crumbs_->setCrumbs(place_.crumbs); });
    }
    plate_->setFraction(place_.fraction);
    plate_->setWorking(place_.isWorking);
    percent_->setFraction(place_.fraction, KitEnvironment::of(this).reduceMotion);
    file_->setText(fileText());
    QAccessibleValueChangeEvent change(this, accessibleLabel());
    QAccessible::updateAccessibility(&change);
}

// Reads the crumbs the line holds, not place_. A missing outer part gives an empty string.
QString WorkingPlaceReadout::crumbsLeading() const {
    return QString::fromStdString(crumbs_->crumbs().leading.value_or(std::string()));
}

QString WorkingPlaceReadout::crumbsTrailing() const {
    return QString::fromStdString(crumbs_->crumbs().trailing);
}

// Reduce Motion wins over the item's name: the line then keeps one text however fast the items
// change.
QString WorkingPlaceReadout::fileText() const {
    if (KitEnvironment::of(this).reduceMotion) return tr("Reading files");
    return place_.file ? QString::fromStdString(*place_.file) : QStringLiteral(" ");
}

QString WorkingPlaceReadout::percentText() const {
    return percent_->text();
}

QString WorkingPlaceReadout::accessibleLabel() const {
    return QString::fromStdString(place_.accessibilityLabel(currentLocale()));
}

bool WorkingPlaceReadout::event(QEvent* event) {
    // No layout places the plate, so it follows the readout's size here; without this it would
    // keep its old bounds.
    if (event->type() == QEvent::Resize) plate_->setGeometry(rect());
    if (event->type() == KitEnvironment::changeEventType()) file_->setText(fileText());
    return QWidget::event(event);
}

}  // namespace vantry
