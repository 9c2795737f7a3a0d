#include "running/views/StripSelectionActions.h"

#include "apps/views/AppIconStack.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/VantryButton.h"
#include "base/services/LocalizedText.h"
#include "ui/views/RevealOffer.h"

#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

namespace vantry {

namespace {

constexpr FontSpec kTitleFont{15, FontWeight::semibold};
constexpr double kTitleTracking = -0.075;
// Changes of the number of selected apps: a critically damped spring of 0.4 s.
constexpr AnimationSpec kCountMotion = tokens::gentleSpring;

// The title as a link to the strip's page: the title and an arrow.
class TitleLink : public VantryButton, public AccessibleControl {
public:
    TitleLink(const QString& title, std::function<void()> open) : VantryButton(VantryButtonStyle{6, false, false, 0}) {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* text = new KitText(title, kTitleFont, tokens::inkBody);
        text->setTracking(kTitleTracking);
        layout->addWidget(text);
        layout->addWidget(new SymbolGlyph("arrow.up.right", 11, tokens::inkMuted));
        setContent(row);
        connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] { open(); });
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return StripSelectionActions::tr("Open %1").arg(text()); }
    QStringList accessibleActionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAccessibleAction(const QString& action) override {
        if (action == QAccessibleActionInterface::pressAction()) click();
    }
};

// The chip: one element read as "<label> selected".
class SelectionChip : public QWidget, public AccessibleControl {
public:
    using QWidget::QWidget;
    QString label;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return StripSelectionActions::tr("%1 selected").arg(label); }
};

// The "ellipsis" on a round "surface-fill" face that opens the menu at once.
class MoreButton : public QToolButton, public AccessibleControl {
public:
    explicit MoreButton(QWidget* parent = nullptr) : QToolButton(parent) {
        AccessibleControl::installFactory();
        setPopupMode(QToolButton::InstantPopup);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(28, 28);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    QString accessibleLabel() const override { return StripSelectionActions::tr("More actions for the selection"); }
    QStringList accessibleActionNames() const override { return {QAccessibleActionInterface::showMenuAction()}; }
    void doAccessibleAction(const QString& action) override {
        if (action == QAccessibleActionInterface::showMenuAction()) showMenu();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(environment.color(tokens::surfaceFill)));
        painter.drawEllipse(QRectF(rect()));
        painter.setOpacity(isDown() ? 0.6 : 1);
        QRectF glyph(0, 0, 12, 12);
        glyph.moveCenter(QRectF(rect()).center());
        SymbolImage::paint(painter, glyph, "ellipsis", toQColor(environment.color(tokens::inkLabel)));
    }
};

}  // namespace

StripSelectionActions::StripSelectionActions(QString title, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    AccessibleControl::installFactory();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (actions_.openPage) {
        title_ = new TitleLink(title, actions_.openPage);
    } else {
        auto* text = new KitText(title, kTitleFont, tokens::inkBody);
        text->setTracking(kTitleTracking);
        title_ = text;
    }
    row->addWidget(title_);
    row->addSpacing(12);
    row->addStretch(1);

    group_ = new QWidget;
    auto* groupRow = new QHBoxLayout(group_);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(8);
    auto* chip = new SelectionChip;
    chip_ = chip;
    auto* chipRow = new QHBoxLayout(chip_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(9);
    icons_ = new AppIconStack({}, 20, 0.4, tokens::surfaceCard);
    chipLabel_ = new KitText(QString(), FontSpec{13, FontWeight::semibold}.monospacedDigits(), tokens::inkLabel);
    // An app's name is as long as its maker made it: on a narrow strip it
    // ends in an ellipsis rather than push the buttons off the bar.
    chipLabel_->setElideMode(Qt::ElideRight);
    chipRow->addWidget(icons_);
    chipRow->addWidget(chipLabel_);
    groupRow->addWidget(chip_);

    pauseButton_ = new HoldToConfirmButton(tr("Pause"), "pause.fill", tokens::surfaceFill, tokens::inkLabel,
                                           PrimaryPillStyle::Size::row, [this] {
                                               if (actions_.pause) actions_.pause();
                                           });
    pauseButton_->setToolTip(tr("Freezes the selected apps. Their windows stop responding until you resume."));
    quitButton_ = new HoldToConfirmButton(tr("Quit"), "xmark", tokens::red.at(0.1), tokens::redText,
                                          PrimaryPillStyle::Size::row, [this] {
                                              if (actions_.quit) actions_.quit();
                                          });
    quitButton_->setToolTip(tr("Ends the selected apps now. Anything unsaved is lost."));
    groupRow->addWidget(pauseButton_);
    groupRow->addWidget(quitButton_);
    menuButton_ = new MoreButton;
    menu_ = new QMenu(menuButton_);
    menuButton_->setMenu(menu_);
    groupRow->addWidget(menuButton_);
    row->addWidget(group_);
    group_->hide();
    // As tall with a selection as without, so the strip under it stays put.
    setMinimumHeight(group_->sizeHint().height());
}

QString StripSelectionActions::selectionLabel(const std::vector<SelectedApp>& apps) {
    if (apps.size() == 1) return QString::fromStdString(apps.front().name);
    return QString::fromStdString(
        localizedCount("{count, plural, one {# app} other {# apps}}", static_cast<std::int64_t>(apps.size())));
}

void StripSelectionActions::setSelection(const StripSelection&, std::vector<SelectedApp> apps) {
    const std::size_t before = apps_.size();
    apps_ = std::move(apps);
    const std::optional<AnimationSpec> motion =
        KitEnvironment::of(this).reduceMotion ? std::nullopt : std::optional(kCountMotion);
    if (apps_.empty()) {
        // The group fades out as it stood, taking no more clicks on the way.
        if (before > 0) {
            group_->setAttribute(Qt::WA_TransparentForMouseEvents);
            MotionTransition::remove(group_, Transition::fade(), motion);
        }
        return;
    }
    if (before == 0) {
        group_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // Still fading out: it comes back from where it is.
        MotionEffect* fading = group_->isVisible() ? MotionEffect::on(group_) : nullptr;
        if (fading) fading->animateTo({}, motion);
        else MotionTransition::insert(group_, Transition::fade(), motion);
    } else if (before != apps_.size()) {
        // A new count fades the chip from how it read to how it reads now.
        if (MotionEffect* effect = MotionEffect::on(chip_)) effect->crossfade(chip_, motion);
    }
    std::vector<QIcon> icons;
    for (std::size_t i = 0; i < apps_.size() && i < 3; ++i) icons.push_back(SystemArtwork::iconForFile(apps_[i].bundlePath));
    icons_->setIcons(std::move(icons));
    const QString label = selectionLabel(apps_);
    chipLabel_->setText(label);
    chip_->setToolTip(apps_.size() == 1 ? label : QString());
    static_cast<SelectionChip*>(chip_)->label = label;
    const bool anyPausable = std::any_of(apps_.begin(), apps_.end(), [](const SelectedApp& app) { return app.pausable; });
    pauseButton_->setEnabled(anyPausable);
    rebuildMenu();
    // Lay the chip, the group and the bar out now, inside out, so the first
    // frame after a change already gives the new label its room.
    chip_->layout()->activate();
    group_->layout()->activate();
    layout()->activate();
}

void StripSelectionActions::rebuildMenu() {
    menu_->clear();
    if (apps_.size() == 1) {
        const SelectedApp app = apps_.front();
        menu_->addAction(tr("Show details"), this, [this, app] {
            if (actions_.openApp) actions_.openApp(app);
        });
        addRevealAction(*menu_, [this, app] {
            if (actions_.reveal) actions_.reveal(app);
        });
        menu_->addSeparator();
    }
    menu_->addAction(tr("Deselect"), this, [this] {
        if (actions_.clear) actions_.clear();
    });
}

}  // namespace vantry
