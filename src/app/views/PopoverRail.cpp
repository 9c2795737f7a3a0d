/*
 * Shows the quick tools as a row of round buttons over a one-line caption, and runs them. A disc
 * keeps only its hover and easing; whether its tool is on, landed, failed or available it asks of
 * the rail, which reads the model and its own short-lived outcome. A click goes from the disc to
 * press or toggleOptions, then to the tool, and comes back as an outcome through showOutcome.
 * Model signals, pointer moves and outcomes all end in refresh, which rewrites the caption and has
 * each disc follow.
 */
#include "app/views/PopoverRail.h"

#include "app/services/VantryModel.h"
#include "devices/services/DevicesState.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/QuickToolCatalogue.h"
#include "quicktools/services/QuickToolActs.h"
#include "quicktools/services/QuickToolReadings.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "app/views/QuickToolArranger.h"
#include "ui/DesignTokens.h"
#include "ui/services/KitTimers.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <unicode/calendar.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace vantry {

namespace {

// The text is known only at run time, so it is looked up in PopoverRail's translation context;
// without an entry there it shows untranslated.
QString words(const std::string& text) { return PopoverRail::tr(text.c_str()); }

bool isSwitch(QuickToolID tool) { return QuickToolCatalogue::isSwitch(tool); }

QuickToolModel toolModel(VantryModel& model) { return {model.quickTools(), model.network(), model.devices(), {}}; }

}  // namespace

// MARK: - Disc

PopoverToolDisc::PopoverToolDisc(QuickToolID tool, PopoverRail& rail, QWidget* parent)
    : QWidget(parent),
      tool_(tool),
      rail_(rail),
      hover_(new MotionScope(tokens::hoverEase, 0, this)),
      active_(new MotionScope(AnimationSpec::spring(0.25, 1.0), rail.isOn(tool) ? 1 : 0, this)) {
    AccessibleControl::installFactory();
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    // active_ was created at 1 for a tool that is already on, so a newly placed disc starts out
    // violet instead of easing there.
    connect(active_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    setAttribute(Qt::WA_Hover);
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QString::fromLatin1(rawValue(tool).data()));
}

bool PopoverToolDisc::isOn() const { return rail_.isOn(tool_); }
bool PopoverToolDisc::landed() const { return rail_.landed() == tool_; }
// The outcome names its tool, so only the disc that failed shows it, and only until the rail
// clears the outcome.
bool PopoverToolDisc::failed() const {
    const auto& outcome = rail_.outcome();
    return outcome && outcome->kind == QuickToolOutcome::Kind::failed && outcome->tool == tool_;
}
bool PopoverToolDisc::available() const { return rail_.available(tool_); }
// These are the two tools optionsFor has an answer for; a tool added to one belongs in the other,
// or its chevron would open nothing.
bool PopoverToolDisc::offersOptions() const {
    return available() && (tool_ == QuickToolID::awake || tool_ == QuickToolID::eject);
}

std::string PopoverToolDisc::symbol() const {
    if (failed()) return "exclamationmark.triangle.fill";
    if (landed()) return "checkmark";
    return QuickToolCatalogue::faceSymbol(tool_, isOn());
}

// Painting, the hit test and the accessible part share this rectangle, so they stay in line with
// each other.
QRect PopoverToolDisc::chevronRect() const { return {kSide - 13 + 1, kSide - 13 + 1, 13, 13}; }

double PopoverToolDisc::hoverAmount() const { return hover_->value(); }
double PopoverToolDisc::activeAmount() const { return active_->value(); }

void PopoverToolDisc::follow() {
    const double target = landed() || isOn() ? 1 : 0;
    // refresh calls this for all discs on every pointer move, so an unchanged target must not
    // start the easing again. The repaint is unconditional because the symbol, a failure or the
    // availability can change while the target stays.
    if (active_->target() != target) active_->change(target, KitEnvironment::of(this).reduceMotion);
    update();
}

QString PopoverToolDisc::accessibleLabel() const { return words(QuickToolWords::title(tool_)); }

QString PopoverToolDisc::accessibleValue() const {
    if (failed()) return tr("failed");
    if (!available()) return words(QuickToolWords::unavailableReason(tool_));
    // A tool that is no switch has no state to read out, so it gives its hint instead of on or
    // off.
    if (tool_ == QuickToolID::eject || !isSwitch(tool_)) return words(QuickToolWords::hint(tool_));
    return isOn() ? tr("on") : tr("off");
}

void PopoverToolDisc::doAccessibleAction(const QString&) { rail_.press(tool_); }

// The chevron is a button of its own while it shows.
std::vector<AccessiblePart> PopoverToolDisc::accessibleParts() const {
    if (!offersOptions() || !hovering_) return {};
    return {{tr("Options for %1").arg(accessibleLabel()), QAccessible::Button, chevronRect(), false}};
}

// At most one part is offered, so the index doesn't matter. The offer is checked again because the
// last drive may have gone since the parts were listed.
void PopoverToolDisc::pressAccessiblePart(int) {
    if (offersOptions()) rail_.toggleOptions(tool_);
}

void PopoverToolDisc::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hovering_ = true;
    hover_->change(1, KitEnvironment::of(this).reduceMotion);
    rail_.point(tool_, true);
    update();
}

void PopoverToolDisc::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hovering_ = false;
    hover_->change(0, KitEnvironment::of(this).reduceMotion);
    rail_.point(tool_, false);
    update();
}

void PopoverToolDisc::mouseReleaseEvent(QMouseEvent* event) {
    // The click counts on release, so dragging off the disc before letting go calls it off.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The chevron is tested before the disc, or a click on it would run the tool. Its target is 2
    // pixels larger on each side, 17 by 17 around the 13 drawn.
    if (offersOptions() && hovering_ && chevronRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
        rail_.toggleOptions(tool_);
        return;
    }
    rail_.press(tool_);
}

void PopoverToolDisc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    // At rest, eased towards the hover look, then towards violet as the
    // switch turns on; a failure shows as itself.
    QColor ground = qcolorBetween(qcolor(Color(tokens::inkLabel).opacity(0.08), environment),
                                  qcolor(Color(tokens::inkLabel).opacity(0.15), environment), hoverAmount());
    QColor ink =
        qcolorBetween(qcolor(tokens::inkBody, environment), qcolor(tokens::inkLabel, environment), hoverAmount());
    // The blend towards violet comes after the hover blend, so a disc that is fully on looks the
    // same with or without the pointer over it.
    ground = qcolorBetween(ground, qcolor(tokens::violet, environment), activeAmount());
    ink = qcolorBetween(ink, qcolor(tokens::surfaceCard, environment), activeAmount());
    if (failed()) {
        ground = qcolor(Color(tokens::amberText).opacity(0.22), environment);
        ink = qcolor(tokens::amberText, environment);
    }
    // An unavailable disc is only faded. It still takes clicks, and press answers with the reason.
    painter.setOpacity(available() ? 1.0 : 0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawEllipse(QRectF(0, 0, kSide, kSide));
    SymbolImage::paint(painter, QRectF(11, 11, 14, 14), symbol(), ink);
    if (!offersOptions() || !hovering_) return;
    painter.setOpacity(1);
    const QRectF badge(chevronRect());
    ShadowPainter::paint(painter, badge, badge.width() / 2, Shadow{QColor(0, 0, 0, 46), 1.5, QPointF(0, 0.5)});
    painter.setBrush(qcolor(tokens::surfaceCard, environment));
    painter.drawEllipse(badge);
    SymbolImage::paint(painter, badge.adjusted(3.5, 3.5, -3.5, -3.5), "chevron.down", qcolor(tokens::inkBody, environment));
}

// MARK: - Rail

PopoverRail::PopoverRail(VantryModel& model, std::optional<AppServices> services, QWidget* parent)
    : QWidget(parent), model_(model), services_(services) {
    setObjectName(QStringLiteral("popoverRail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    row_ = new QHBoxLayout;
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    row_->addStretch(1);
    // The row already holds its stretch, and the discs go in before it, which keeps them at the
    // left. caption_ does not exist yet, so placeDiscs must not reach refresh here; on this first
    // run nothing is pointed at or open that could lead there.
    placeDiscs();
    column->addLayout(row_);
    caption_ = new KitText(QString(), FontSpec{10.5, FontWeight::regular}, tokens::inkMuted, this);
    caption_->setObjectName(QStringLiteral("railCaption"));
    // A fixed height keeps the layout still when the caption is empty.
    caption_->setFixedHeight(16);
    column->addWidget(caption_);
    connect(&model.quickTools(), &QuickToolsState::fieldChanged, this, [this](QuickToolsState::Field field) {
        if (field == QuickToolsState::Field::absentTools) placeDiscs();
    });
    connect(&model.quickTools(), &QuickToolsState::changed, this, &PopoverRail::refresh);
    connect(&model.quickTools(), &QuickToolsState::awakeChanged, this, &PopoverRail::refresh);
    connect(&model.quickTools(), &QuickToolsState::liveChanged, this, &PopoverRail::refresh);
    connect(&model.devices(), &DevicesState::devicesChanged, this, &PopoverRail::refresh);
    refresh();
}

PopoverRail::~PopoverRail() {
    // Gone with the popover: the pending clear is dropped, the outcome kept.
    if (clearing_) KitTimers::cancel(*clearing_);
    // An options panel still open (or closing) goes first, without telling
    // a rail that is being taken apart.
    for (auto* panel : findChildren<QuickToolOptionsPanel*>(Qt::FindDirectChildrenOnly)) {
        // Left to the base destructor, the panel would die after the rail's own members, and its
        // destroyed handler would then use openPanel_ and discs_.
        disconnect(panel, nullptr, this, nullptr);
        delete panel;
    }
}

// One disc per tool of the popover group; a tool that turns out absent
// leaves the row (its disc is retired, not deleted under its own event).
void PopoverRail::placeDiscs() {
    std::vector<QuickToolID> tools = model_.quickTools().popoverTools();
    // The same tools in the same order keep their discs, and with them any hover or easing under
    // way.
    if (tools == tools_ && !discs_.empty()) return;
    tools_ = std::move(tools);
    for (auto* disc : std::exchange(discs_, {})) ChildSwap::retire(std::move(disc));
    const auto gone = [this](const std::optional<QuickToolID>& tool) {
        return tool && std::find(tools_.begin(), tools_.end(), *tool) == tools_.end();
    };
    // Without this the caption would go on describing a tool whose disc has left the row.
    if (gone(pointingAt_)) pointingAt_.reset();
    if (gone(openPanel_)) closePanel();
    int slot = 0;
    for (QuickToolID tool : tools_) {
        auto* disc = new PopoverToolDisc(tool, *this, this);
        discs_.push_back(disc);
        row_->insertWidget(slot++, disc);
    }
}

PopoverToolDisc* PopoverRail::disc(QuickToolID tool) const {
    for (auto* disc : discs_)
        if (disc->tool() == tool) return disc;
    return nullptr;
}

bool PopoverRail::isOn(QuickToolID tool) const { return quickToolIsOn(tool, model_.quickTools()); }

bool PopoverRail::available(QuickToolID tool) const {
    // Only eject can be unavailable: it needs at least one volume offered for ejecting, so an
    // empty list means no.
    if (tool != QuickToolID::eject) return true;
    for (const auto& volume : model_.devices().volumes())
        if (volume.offeredForEjecting()) return true;
    return false;
}

std::optional<std::string> PopoverRail::detail(QuickToolID tool) const {
    return quickToolAwakeDetail(tool, model_.quickTools(), std::chrono::system_clock::now());
}

void PopoverRail::press(QuickToolID tool) {
    if (!available(tool)) {
        showOutcome({tool, QuickToolOutcome::Kind::failed, false, std::nullopt, {}, QuickToolWords::unavailableReason(tool)});
        return;
    }
    // The outcome may arrive after the popover and its rail are gone; the guarded pointer then
    // drops it.
    QPointer<PopoverRail> self(this);
    performQuickTool(tool, toolModel(model_), services_ ? &*services_ : nullptr, [self](const QuickToolOutcome& outcome) {
        if (self) self->showOutcome(outcome);
    });
}

// A leave clears only its own tool, so the order of events doesn't matter: if the pointer enters
// mic before awake reports its leave, mic stays the one pointed at.
void PopoverRail::point(QuickToolID tool, bool inside) {
    if (inside) {
        pointingAt_ = tool;
    } else if (pointingAt_ == tool) {
        pointingAt_.reset();
    }
    refresh();
}

void PopoverRail::toggleOptions(QuickToolID tool) {
    if (openPanel_ == tool) {
        closePanel();
        return;
    }
    closePanel();
    std::optional<QuickToolOptions> options = optionsFor(tool);
    // Any panel of another tool is closed by now, even when this one has nothing to offer.
    if (!options) return;
    auto* panel = new QuickToolOptionsPanel(
        std::move(*options), [this, tool](const QuickToolOptionRow& row) { chooseOption(tool, row); }, this);
    panel->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setObjectName(QStringLiteral("railOptions"));
    // A closed panel is deleted later, perhaps after another has opened. Going from awake to
    // eject, awake's panel dies while panel_ already holds eject's, so openPanel_ must stay; it is
    // reset only when no newer panel has taken over. The captured pointer is compared, never
    // followed.
    connect(panel, &QObject::destroyed, this, [this, panel] {
        if (panel_ == nullptr || panel_ == panel) openPanel_.reset();
        refresh();
    });
    PopoverToolDisc* anchor = disc(tool);
    // The panel needs its final size first, since half its width centres it under the disc: a
    // centre at 500 and a width of 200 put its left edge at 400. Without a disc it hangs from the
    // rail's top left corner.
    panel->adjustSize();
    const QPoint below = anchor ? anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height())) : mapToGlobal(QPoint());
    panel->move(below.x() - panel->width() / 2, below.y() + 4);
    panel_ = panel;
    openPanel_ = tool;
    panel->show();
}

// Awake's durations, or the drives to eject (none when no drive is there).
std::optional<QuickToolOptions> PopoverRail::optionsFor(QuickToolID tool) const {
    if (tool == QuickToolID::eject) return QuickToolOptions::eject(quickToolSubjects(toolModel(model_)).drives);
    if (tool != QuickToolID::awake) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // Without a calendar there are no options, and toggleOptions opens no panel.
    if (U_FAILURE(status) || !calendar) return std::nullopt;
    const AwakeConfig& config = model_.quickTools().awakeConfig();
    return QuickToolOptions::awake(config.display, config.duration, std::chrono::system_clock::now(), *calendar);
}

void PopoverRail::closePanel() {
    // Both members are cleared before close runs, so whatever closing sets off finds no panel
    // open. With none open this does nothing.
    openPanel_.reset();
    if (QWidget* panel = panel_.data()) {
        panel_ = nullptr;
        panel->close();
    }
}

void PopoverRail::chooseOption(QuickToolID tool, const QuickToolOptionRow& row) {
    QPointer<PopoverRail> self(this);
    performQuickToolRow(tool, row, toolModel(model_), services_ ? &*services_ : nullptr,
                        [self](const QuickToolOutcome& outcome) {
                            if (self) self->showOutcome(outcome);
                        });
    // A modifier row leaves the panel open for a further choice; any other row finishes it.
    if (row.role != QuickToolOptionRow::Role::modifier) closePanel();
}

void PopoverRail::showOutcome(QuickToolOutcome outcome) {
    // An outcome gets its full 1.5 seconds. If one arrives 1000 ms after another, the older timer
    // would clear it after 500 ms; cancelled, the newer one stands until 2500.
    if (clearing_) KitTimers::cancel(*clearing_);
    // This reads the outcome before it is moved into outcome_ below. Only a one-shot tool that
    // succeeded lands and shows the checkmark; a switch shows its own state instead.
    const bool oneShot = outcome.kind != QuickToolOutcome::Kind::failed && !isSwitch(outcome.tool);
    landed_ = oneShot ? std::optional(outcome.tool) : std::nullopt;
    outcome_ = std::move(outcome);
    clearing_ = KitTimers::after(std::chrono::milliseconds(1500), this, [this] {
        clearing_.reset();
        landed_.reset();
        outcome_.reset();
        refresh();
    });
    refresh();
}

std::string PopoverRail::caption() const {
    // An outcome outranks the pointer, so moving over other discs doesn't wipe it while it stands.
    // Next comes the tool pointed at, and last the summary.
    if (outcome_) return QuickToolWords::sentence(*outcome_);
    if (pointingAt_) {
        const QuickToolID tool = *pointingAt_;
        return QuickToolWords::pointingCaption(
            tool, isOn(tool), detail(tool),
            available(tool) ? std::nullopt : std::optional(QuickToolWords::unavailableReason(tool)));
    }
    // The summary is given these four whether on or off, and even when one has no disc in the row.
    std::vector<QuickToolReading> readings;
    for (QuickToolID tool : {QuickToolID::awake, QuickToolID::mic, QuickToolID::present, QuickToolID::files})
        readings.push_back({tool, isOn(tool), detail(tool)});
    return QuickToolWords::switchedOnSummary(readings);
}

void PopoverRail::refresh() {
    const QString text = QString::fromStdString(caption());
    // A new sentence fades in over the old with the rail's spring; under
    // Reduce Motion it simply replaces it.
    if (text != caption_->text() && caption_->isVisible()) {
        const bool still = KitEnvironment::of(this).reduceMotion;
        // The crossfade is asked for before setText, while the caption still holds the old
        // sentence.
        MotionEffect::on(caption_)->crossfade(caption_, still ? std::nullopt : std::optional(tokens::snapSpring));
    }
    caption_->setText(text);
    caption_->setAccessibleName(text);
    const bool failing = outcome_ && outcome_->kind == QuickToolOutcome::Kind::failed;
    caption_->setColor(failing ? Color(tokens::amberText) : Color(tokens::inkMuted));
    // The discs follow on every refresh, since landed, failed and availability reach them no other
    // way.
    for (auto* disc : discs_) disc->follow();
}

}  // namespace vantry
