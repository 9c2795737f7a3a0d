/*
 * Shows the review plan as tickable lines in a scrolling column, and the closing row with its
 * review button. A tick doesn't alter the list's own selection: it works out a changed copy and
 * hands it to `write`, and the lines are remade when a different selection comes back through
 * setSelection(). The lines are derived from the plan and the selection on every rebuild, so they
 * hold no state that must be kept in step. Height depends on the number of lines, not on the
 * width.
 */
#include "notch/views/NotchLeftoversList.h"

#include "apps/FootprintSurfaceCategory.h"
#include "apps/views/AppIconArtwork.h"
#include "docket/views/DocketDecisions.h"
#include "notch/views/NotchInk.h"
#include "overview/views/WidgetRows.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/Hairline.h"
#include "ui/views/TextFit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vantry {

namespace {

CheckState checkState(NotchLeftoversCoverage coverage) {
    switch (coverage) {
    case NotchLeftoversCoverage::all: return CheckState::on;
    case NotchLeftoversCoverage::some: return CheckState::mixed;
    case NotchLeftoversCoverage::none: break;
    }
    return CheckState::off;
}

constexpr double kIndent = 20;
constexpr int kMostLines = 5;

// The scrolled column: its lines stacked at its full width.
class LinesColumn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The column's width can change without the list itself being resized, so it restacks its
    // lines here too.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        int y = 0;
        for (QObject* child : children()) {
            if (auto* line = qobject_cast<NotchTickLine*>(child)) {
                line->setGeometry(0, y, width(), NotchTickLine::kHeight);
                y += NotchTickLine::kHeight;
            }
        }
    }
};

}  // namespace

NotchTickLine::NotchTickLine(std::optional<QIcon> icon, const QString& name, const QString& value, double indent,
                             NotchLeftoversCoverage coverage, WidgetTone tone, WidgetGround ground,
                             std::function<void()> toggle, QWidget* parent)
    : QWidget(parent),
      label_(name + ", " + value),
      indent_(indent),
      coverage_(coverage),
      toggle_(std::move(toggle)),
      checkbox_(new Checkbox(checkState(coverage), toggle_, this)),
      row_(new WidgetListRow(std::move(icon), std::nullopt, name, value, this)) {
    AccessibleControl::installFactory();
    setFixedHeight(kHeight);
    checkbox_->setLabel(label_);
    checkbox_->setColors(Color(toneColor(tone, ground)), NotchInk::unticked(ground));
    setAccessibleName(label_);
}

QString NotchTickLine::accessibleValue() const {
    switch (coverage_) {
    case NotchLeftoversCoverage::all: return tr("Selected");
    case NotchLeftoversCoverage::some: return tr("Partially selected");
    case NotchLeftoversCoverage::none: break;
    }
    return tr("Not selected");
}

void NotchTickLine::doAccessibleAction(const QString& action) {
    // The action is matched by its translated name, so the name offered to assistive tools has to
    // come from the same translation.
    if (action == tr("Toggle") && toggle_) toggle_();
}

void NotchTickLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && toggle_) {
        // The event is accepted before the toggle because a write that comes back through
        // setSelection() retires this very line; nothing here may touch the line afterwards.
        event->accept();
        toggle_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void NotchTickLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize box = checkbox_->sizeHint();
    checkbox_->setGeometry(0, (kHeight - box.height()) / 2, box.width(), box.height());
    // The indent moves the text and not the box, so boxes stay in one column. With a box 16 wide
    // and an indent of 20, the row starts at 16 + 8 + 20 = 44.
    const double x = box.width() + 8 + indent_;
    const double width = std::max(0.0, this->width() - x);
    const double height = row_->sizeFor(width).height();
    row_->setGeometry(QRectF(x, (kHeight - height) / 2, width, height).toAlignedRect());
    // The whole line takes the click.
    row_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

NotchLeftoversList::NotchLeftoversList(UninstallReviewPlan plan, UninstallSelection selection,
                                       std::function<void(const UninstallSelection&)> write, WidgetTone tone,
                                       WidgetGround ground, QWidget* parent)
    : NotchHairlineBlock(ground, parent),
      plan_(std::move(plan)),
      selection_(std::move(selection)),
      write_(std::move(write)),
      tone_(tone),
      ground_(ground),
      scroll_(new ClearScrollArea(this)),
      content_(new LinesColumn) {
    setAccessibleName(tr("What Vantry would move"));
    // The column is made without a parent; setWidget() hands its ownership to the scroll area.
    scroll_->setWidget(content_);
    // The area would paint its content's ground; the card's shows through.
    content_->setAutoFillBackground(false);
    rebuild();
}

void NotchLeftoversList::setSelection(const UninstallSelection& selection) {
    // An equal selection keeps the present lines, which avoids remaking them when the owner passes
    // on unchanged inputs.
    if (selection == selection_) return;
    selection_ = selection;
    rebuild();
}

// Counts the lines rebuild() makes, so both must use the same rule for headings: one per app, from
// two apps up. Apps with 2 and 3 rows give 5 + 2 = 7 lines; a single app with 3 rows gives 3.
int NotchLeftoversList::lineCount() const {
    const auto groups = NotchLeftoversGroup::groups(plan_.apps, plan_.items);
    int lines = 0;
    for (const auto& group : groups) lines += static_cast<int>(group.rows.size());
    if (groups.size() >= 2) lines += static_cast<int>(groups.size());
    return lines;
}

int NotchLeftoversList::scrollHeight() const {
    // Seven lines show five and scroll the rest; an empty plan still takes the height of one line.
    return std::min(std::max(lineCount(), 1), kMostLines) * NotchTickLine::kHeight;
}

// Replaces all the lines from the plan and the current selection, keeping the scroll position
// across the swap.
void NotchLeftoversList::rebuild() {
    const int scrolled = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    for (NotchTickLine* line : lines_) ChildSwap::retire(line);
    lines_.clear();
    const auto groups = NotchLeftoversGroup::groups(plan_.apps, plan_.items);
    const bool headings = groups.size() >= 2;
    auto toggler = [this](std::vector<std::string> paths) {
        // The paths are captured by value because the groups they come from are local to
        // rebuild(), while the toggle lives on in the line.
        return [this, paths = std::move(paths)] {
            // Works on a copy: selection_ changes only through setSelection().
            UninstallSelection changed = selection_;
            toggleNotchPaths(paths, plan_, changed);
            if (write_) write_(changed);
        };
    };
    for (const auto& group : groups) {
        if (headings) {
            // A heading covers all of its app's paths: it shows as mixed when some are selected,
            // and its toggle acts on the whole app.
            lines_.push_back(new NotchTickLine(AppIconArtwork::rememberedIcon(group.appID),
                                               QString::fromStdString(group.appName),
                                               QString::fromStdString(formatByteCount(group.total())), 0,
                                               notchCoverage(group.paths(), selection_.paths), tone_, ground_,
                                               toggler(group.paths()), content_));
        }
        for (const auto& row : group.rows) {
            lines_.push_back(new NotchTickLine(std::nullopt, QString::fromStdString(title(row.category)),
                                               QString::fromStdString(formatByteCount(row.bytes)),
                                               headings ? kIndent : 0, notchCoverage(row.paths, selection_.paths),
                                               tone_, ground_, toggler(row.paths), content_));
        }
    }
    // Widgets added to a parent that is already visible stay hidden until shown.
    for (NotchTickLine* line : lines_) line->show();
    // Lays out the new lines without waiting for a real resize; the null event tells resizeEvent()
    // to skip the base class.
    resizeEvent(nullptr);
    // Comes after the layout, since the scroll bar clamps the value to the range it has at that
    // moment.
    scroll_->verticalScrollBar()->setValue(scrolled);
}

int NotchLeftoversList::heightForWidth(int) const {
    // The hairline's 1 and a gap of 6, the same 7 at which resizeEvent() places the scroll area.
    return 1 + 6 + scrollHeight();
}

void NotchLeftoversList::resizeEvent(QResizeEvent* event) {
    if (event) QWidget::resizeEvent(event);
    hairline()->setGeometry(0, 0, width(), 1);
    scroll_->setGeometry(0, 7, width(), scrollHeight());
    // Makes the column as tall as all its lines, beyond the visible five, so that there is
    // something to scroll.
    content_->setMinimumHeight(std::max(1, static_cast<int>(lines_.size())) * NotchTickLine::kHeight);
    int y = 0;
    for (NotchTickLine* line : lines_) {
        line->setGeometry(0, y, content_->width(), NotchTickLine::kHeight);
        y += NotchTickLine::kHeight;
    }
}

NotchLeftoversTail::NotchLeftoversTail(UninstallSelection::Kept held, std::function<void()> review,
                                       WidgetGround ground, QWidget* parent)
    : QWidget(parent),
      button_(new DocketTextButton(held.count == 0 ? tr("Open in Vantry") : tr("Show me"), std::nullopt, false, true,
                                   ground, std::move(review), this)) {
    if (held.count != 0) {
        closerText_ = closerLookText(held.bytes);
        closerLook_ = NotchInk::label(closerText_, NotchInk::quiet(ground), this);
    }
}

QString NotchLeftoversTail::closerLookText(std::int64_t bytes) {
    return tr("%1 more needs a closer look").arg(QString::fromStdString(formatByteCount(bytes)));
}

QSize NotchLeftoversTail::sizeHint() const {
    int height = button_->sizeHint().height();
    if (closerLook_) height = std::max(height, closerLook_->sizeHint().height());
    return {200, height};
}

void NotchLeftoversTail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize button = button_->sizeHint();
    const int buttonX = std::max(0, width() - button.width());
    button_->setGeometry(buttonX, (height() - button.height()) / 2, button.width(), button.height());
    if (closerLook_) {
        // The text gets what the button leaves, less a gap of 4: at 200 wide with a button of 80,
        // 116.
        const int room = std::max(0, buttonX - 4);
        const int textHeight = closerLook_->sizeHint().height();
        closerLook_->setGeometry(0, (height() - textHeight) / 2, room, textHeight);
        // One line, cut at its end.
        closerLook_->setText(TextFit::line(closerText_, closerLook_->font(), room, TextCut::tail, closerLook_));
    }
}

}  // namespace vantry
