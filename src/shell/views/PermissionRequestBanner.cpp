/*
 * Builds a card that asks for one permission and keeps its primary button in step with the
 * recorded status. The constructor creates the widgets, lays them out in one of two arrangements
 * and then listens for knownChanged, which leads to refresh(). Presses go out through ask() and
 * recheck() to the service found in the environment at that moment, while answers come back
 * through the permissions state in the model. Colours derive from the tone, both when the widgets
 * are built and at each paint.
 */
#include "shell/views/PermissionRequestBanner.h"

#include "app/services/VantryModel.h"
#include "model/services/AppServices.h"
#include "shell/PermissionCatalog.h"
#include "shell/services/PermissionsServicing.h"
#include "shell/services/PermissionsState.h"
#include "ui/DesignTokens.h"
#include "ui/views/ActionButton.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

// A string_view need not end in a null character, so the length is passed along.
QString qs(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

struct ToneColors {
    ColorToken fill;
    ColorToken border;
    ColorToken accent;
};

ToneColors colorsOf(PermissionRequestBanner::Tone tone) {
    switch (tone) {
        case PermissionRequestBanner::Tone::warning: return {tokens::amber.at(0.12), tokens::amberText2.at(0.25), tokens::amberText2};
        case PermissionRequestBanner::Tone::neutral: return {tokens::surfacePanel, tokens::hairline, tokens::teal};
        case PermissionRequestBanner::Tone::invitation: return {tokens::violetPanel, tokens::brand2.at(0.18), tokens::brand2};
    }
    // Reached only by a value outside the enumerators, which gets the neutral colours.
    return {tokens::surfacePanel, tokens::hairline, tokens::teal};
}

}  // namespace

PermissionRequestBanner::PermissionRequestBanner(VantryModel& model, PermissionID id, Texts texts, Tone tone,
                                                 Layout layout, std::function<void()> onRecheck, QWidget* parent)
    : QWidget(parent),
      model_(model),
      id_(id),
      texts_(std::move(texts)),
      tone_(tone),
      layout_(layout),
      onRecheck_(std::move(onRecheck)) {
    AccessibleControl::installFactory();
    const ToneColors colors = colorsOf(tone_);
    const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id_);
    const bool stacked = layout_ == Layout::stacked;

    // title(), message() and primaryLabel() read texts_, id_ and model_, so the initializer list
    // must have set these before the widgets are made.
    title_ = new KitText(title(), stacked ? styleFont(TextStyle::body, FontWeight::bold) : FontSpec{14, FontWeight::semibold},
                         tokens::inkLabel);
    growsWithLines(title_);
    message_ = new KitText(message(), stacked ? styleFont(TextStyle::callout) : FontSpec{13},
                           stacked ? tokens::inkMuted : tokens::inkBody);
    growsWithLines(message_);
    // refresh() builds its replacement with the same look. Change both together, or the button
    // alters its shape the first time its label changes.
    primary_ = new TintPillButton(primaryLabel(), std::nullopt, colors.accent,
                                  TintPillButton::Look{styleFont(TextStyle::callout, FontWeight::semibold), 14, 6, 1, 0,
                                                       Color(tokens::white)});
    // ask() is virtual and the member pointer dispatches to the override, so a subclass can change
    // what a click does.
    connect(primary_, &QAbstractButton::clicked, this, &PermissionRequestBanner::ask);
    recheck_ = new ActionButton({tr("Recheck"), std::nullopt, tr("Unlocked"), tr("Still off")}, PillButton::Weight::outlined,
                                colors.accent, false, [this]() -> QCoro::Task<ActionOutcome> {
                                    // Nothing is awaited here, so the coroutine does not use the
                                    // captured pointer after a suspension.
                                    co_return recheck() ? ActionOutcome::succeeded : ActionOutcome::failed;
                                });
    footnote_ = new KitText(qs(descriptor.stillOffHint()), FontSpec{13}, tokens::inkBody);
    growsWithLines(footnote_);
    // An explicitly hidden child stays hidden when its parent is shown, so the hint waits for
    // recheck() to reveal it.
    footnote_->hide();
    if (texts_.command) {
        command_ = new QLabel(*texts_.command);
        // Plain text keeps characters such as < and & as typed instead of letting Qt take the
        // command for rich text.
        command_->setTextFormat(Qt::PlainText);
        // The environment is the banner's, because the label has no parent until a layout adopts
        // it.
        command_->setFont(KitText::fontFor(FontSpec{12, FontWeight::regular, FontDesign::monospaced},
                                           KitEnvironment::of(this)));
        command_->setWordWrap(true);
        command_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        command_->setAccessibleName(tr("Command for a terminal"));
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(primary_);
    buttons->addWidget(recheck_);

    auto* icon = new SymbolGlyph(std::string(descriptor.symbol), stacked ? pixelSize(TextStyle::title3) : 13, colors.accent);
    // The widgets were created without a parent. Placing them in a layout rooted in this banner
    // makes them its children, which also settles who deletes them.
    if (stacked) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(title_);
        column->addWidget(message_);
        if (command_) column->addWidget(command_);
        column->addSpacing(2);
        // The stretch takes the spare width, so the buttons keep together at the leading edge.
        buttons->addStretch(1);
        column->addLayout(buttons);
        column->addWidget(footnote_);
        row->addLayout(column, 1);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(8);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        icon->setBoxWidth(26);
        icon->setFixedSize(26, 26);
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(title_);
        texts->addWidget(message_);
        if (command_) texts->addWidget(command_);
        row->addLayout(texts, 1);
        row->addSpacing(16);
        row->addLayout(buttons);
        column->addLayout(row);
        column->addWidget(footnote_);
    }
    // Connected last, because refresh() needs primary_ in place and inside a layout.
    connect(&model_.permissions(), &PermissionsState::knownChanged, this, &PermissionRequestBanner::refresh);
}

QString PermissionRequestBanner::title() const {
    // The catalog steps in only when the host gave no title; an empty string counts as given and
    // is shown as it is.
    if (texts_.title) return *texts_.title;
    return tr("Vantry needs %1").arg(qs(PermissionDescriptor::forID(id_).title));
}

QString PermissionRequestBanner::message() const {
    if (texts_.message) return *texts_.message;
    return qs(PermissionDescriptor::forID(id_).why);
}

QString PermissionRequestBanner::primaryLabel() const {
    return qs(PermissionDescriptor::forID(id_).actionTitle(model_.permissions().status(id_)));
}

void PermissionRequestBanner::updatePrimaryVisibility() {
    auto* services = KitEnvironment::of(this).services;
    // Without a service the button stays visible, although a press then does nothing; only a
    // service that answers false to canAsk() hides it.
    primary_->setVisible(!services || !services->permissions || services->permissions->canAsk(id_));
}

// The constructor does not decide the button's visibility, so it is settled here, again at each
// show.
void PermissionRequestBanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePrimaryVisibility();
}

void PermissionRequestBanner::refresh() {
    // The primary label follows the recorded status; a new button takes the old one's place.
    if (primary_->text() == primaryLabel()) {
        updatePrimaryVisibility();
        return;
    }
    // Example: when notifications go from notDetermined to granted, the label turns from "Allow"
    // to "Open Settings" and a new button is made. The helper's label is "Turn On" for each
    // status, so it only has its visibility updated.
    const ToneColors colors = colorsOf(tone_);
    auto* replacement = new TintPillButton(primaryLabel(), std::nullopt, colors.accent,
                                           TintPillButton::Look{styleFont(TextStyle::callout, FontWeight::semibold), 14, 6,
                                                                1, 0, Color(tokens::white)});
    connect(replacement, &QAbstractButton::clicked, this, &PermissionRequestBanner::ask);
    // The button sits in a nested layout, but replaceWidget() searches child layouts too, so
    // calling it on the banner's top layout finds it.
    delete primary_->parentWidget()->layout()->replaceWidget(primary_, replacement);  // the old item is ours
    // Out of the layout, the old button would still be painted at its last position until it is
    // deleted. Deletion is deferred because this may run inside that button's own click, when
    // asking records a status at once.
    primary_->hide();
    primary_->deleteLater();
    // Must come before the visibility update, which acts on primary_.
    primary_ = replacement;
    updatePrimaryVisibility();
}

void PermissionRequestBanner::ask() {
    auto* services = KitEnvironment::of(this).services;
    if (services && services->permissions) services->permissions->ask(id_);
}

// Runs the service's reading, then the host's step, then judges the recorded status. Only granted
// gives true; each other status, notDetermined included, shows the hint and makes the button
// report a failure.
bool PermissionRequestBanner::recheck() {
    auto* services = KitEnvironment::of(this).services;
    if (services && services->permissions) services->permissions->recheck(id_);
    if (onRecheck_) onRecheck_();
    // The status recorded before this press: the fresh reading lands later.
    const bool granted = model_.permissions().status(id_) == PermissionStatus::granted;
    stillDenied_ = !granted;
    footnote_->setVisible(stillDenied_);
    return granted;
}

void PermissionRequestBanner::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const ToneColors colors = colorsOf(tone_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset keeps the one-pixel border inside the widget: at a width of 200 the
    // path runs from 0.5 to 199.5 and its stroke covers 0 to 200.
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 30);
    painter.fillPath(shape, toQColor(environment.color(colors.fill)));
    painter.setPen(QPen(toQColor(environment.color(colors.border)), 1));
    painter.drawPath(shape);
}

}  // namespace vantry
