#include "app/views/MenuBarSettingsTab.h"
#include "ui/views/GraphicsEffects.h"

#include "app/services/VantryModel.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/QuickToolArranger.h"
#include "app/views/SettingsControls.h"
#include "app/views/ShortcutRecorder.h"
#include "app/views/ToggleSwitch.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryMark.h"
#include "ui/views/WrappedText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

namespace {

// "Open Notification Settings" in callout semibold, "teal", without a plate.
class LinkButton final : public KitTextButton {
public:
    LinkButton(const QString& caption, std::function<void()> action)
        : KitTextButton(caption, styleFont(TextStyle::callout, FontWeight::semibold), QSize(0, 2), VantryButtonStyle{},
                        std::move(action)) {
        setCursor(Qt::PointingHandCursor);
    }
    Color captionColor() const override { return tokens::teal; }
};

struct AlertSwitch {
    const char* title;
    const char* subtitle;
    bool SettingsValues::*value;
    void (VantryModel::*toggle)();
};

// The seven alerts, in the order shown.
const std::array<AlertSwitch, 7>& alertTable() {
    static const std::array<AlertSwitch, 7> switches{{
        {QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Panel under the top bar"),
         QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab",
                           "A small panel drops from the top of the screen when an app you removed leaves "
                           "things behind, and stays there until you decide what to do. If it cannot appear, Vantry "
                           "sends a notification instead. It stays away while Do Not Disturb is on, while Vantry's "
                           "status panel is already open, and while your screen is mirrored to a projector or TV or "
                           "something is filling it."),
         &SettingsValues::notchAnnouncement, &VantryModel::toggleNotchAnnouncement},
        {QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Backup alerts"),
         QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Notify before memory pressure causes a freeze."),
         &SettingsValues::backupAlerts, &VantryModel::toggleBackupAlerts},
        {QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Sustained-pressure alerts"),
         QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab",
                           "When your computer keeps swapping, notify once \u2014 naming what's using the most \u2014 "
                           "with a one-tap safe free. Off by default."),
         &SettingsValues::sustainedPressureAlerts, &VantryModel::toggleSustainedPressureAlerts},
        {QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Cache re-clog reminder"),
         QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab",
                           "When cleared caches have grown back over a week, a once-a-day nudge to tidy them. Off by "
                           "default."),
         &SettingsValues::reclogAlerts, &VantryModel::toggleReclogAlerts},
        {QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Awake reminders"),
         QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Notify on toggle, and when a timed Keep-Awake ends."),
         &SettingsValues::awakeReminders, &VantryModel::toggleAwakeReminders},
        {QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Privacy alerts"),
         QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Notify when the camera or microphone turns on."),
         &SettingsValues::privacyAlerts, &VantryModel::togglePrivacyAlerts},
        {QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Bluetooth low battery"),
         QT_TRANSLATE_NOOP("vantry::MenuBarSettingsTab", "Notify when a connected accessory drops below 20%."),
         &SettingsValues::bluetoothLowBatteryAlerts, &VantryModel::toggleBluetoothLowBatteryAlerts},
    }};
    return switches;
}

}  // namespace

MenuBarSettingsTab::MenuBarSettingsTab(VantryModel& model, MenuBarHost host, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    VantryModel* owner = &model;
    const SettingsState* settings = &model.settings();
    const bool tray = !host.trayAvailable || host.trayAvailable();

    // The tray item.
    display_ = SettingsControls::segmentedPicker(tr("Display"), {tr("Runner"), tr("Metrics")},
                                                 static_cast<int>(settings->values().menuBarDisplay), [owner](int index) {
                                                     owner->setMenuBarDisplay(static_cast<MenuBarDisplay>(index));
                                                 });
    display_->setEnabled(tray);
    // Disabled controls are drawn faded, like the Autopilot tab's.
    const auto faded = [](QWidget* widget) {
        auto* effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(0.55);
        GraphicsEffects::attach(widget, effect);
    };
    if (!tray) faded(display_);
    auto* style = new QWidget;
    auto* styleLine = new QHBoxLayout(style);
    styleLine->setContentsMargins(0, 0, 0, 0);
    styleLine->setSpacing(8);
    auto* mark = new VantryMark(tokens::brand2, VantryExpression::calm);
    mark->setFixedSize(15, 15);
    hideFromAccessibility(mark);
    styleLine->addWidget(mark, 0, Qt::AlignVCenter);
    styleLine->addWidget(new KitText(tr("Vantry"), styleFont(TextStyle::headline), tokens::inkBody));
    auto* itemGroup = new SettingsGroup;
    if (!tray) {
        auto* line = new QWidget;
        auto* padded = new QVBoxLayout(line);
        padded->setContentsMargins(16, 12, 16, 0);
        noTray_ = wrappedText(tr("This desktop shows no tray, so the tray item and its popover are away. These choices "
                                 "are kept for when a tray appears."),
                              styleFont(TextStyle::callout), tokens::amberText2);
        padded->addWidget(noTray_);
        itemGroup->addRow(line);
    }
    itemGroup->addRow(new SettingsRow(tr("Display"), tr("What the tray item's tooltip shows."), display_));
    itemGroup->addRow(new Hairline);
    itemGroup->addRow(new SettingsRow(tr("Style"), tr("The running character."), style));
    column->addWidget(itemGroup);

    // The two global shortcuts.
    openRecorder_ = new ShortcutRecorder(host.shortcuts, QStringLiteral("openVantry"), tr("Keyboard Shortcut"));
    awakeRecorder_ = new ShortcutRecorder(host.shortcuts, QStringLiteral("toggleAwake"), tr("Awake Shortcut"));
    auto* shortcuts = new SettingsGroup;
    shortcuts->addRow(new SettingsRow(tr("Keyboard Shortcut"), tr("Open Vantry with a global hotkey."), openRecorder_));
    shortcuts->addRow(new Hairline);
    shortcuts->addRow(new SettingsRow(tr("Awake Shortcut"), tr("Toggle Keep-Awake from anywhere."), awakeRecorder_));
    column->addWidget(shortcuts);

    // The alerts, headed by the banner while notifications are off.
    auto* alerts = new SettingsGroup;
    alertsGroup_ = alerts;
    banner_ = new QWidget;
    auto* bannerLine = new QHBoxLayout(banner_);
    bannerLine->setContentsMargins(16, 12, 16, 12);
    bannerLine->setSpacing(8);
    bannerLine->addWidget(new SymbolGlyph("bell.slash", pixelSize(TextStyle::callout), tokens::amberText2), 0,
                          Qt::AlignTop);
    auto* bannerTexts = new QVBoxLayout;
    bannerTexts->setSpacing(8);
    bannerTexts->addWidget(wrappedText(tr("Notifications are off: nothing on this desktop is showing them for Vantry."),
                                       styleFont(TextStyle::callout), tokens::amberText2));
    QPointer<QWidget> self(this);
    openNotifications_ = new LinkButton(tr("Open Notification Settings"), [self] {
        const AppServices* services = self ? KitEnvironment::of(self).services : nullptr;
        if (services && services->permissions) services->permissions->openSettings(PermissionID::notifications);
    });
    bannerTexts->addWidget(openNotifications_, 0, Qt::AlignLeft);
    bannerLine->addLayout(bannerTexts, 1);
    bannerLine->addSpacing(8);
    alerts->addRow(banner_);
    bannerLine_ = new Hairline;
    alerts->addRow(bannerLine_);
    for (std::size_t index = 0; index < alertTable().size(); ++index) {
        const AlertSwitch& alert = alertTable()[index];
        if (index > 0) alerts->addRow(new Hairline);
        const QString title = tr(alert.title);
        alerts_[index] = SettingsControls::settingsSwitch(
            title, [settings, value = alert.value] { return settings->values().*value; },
            [owner, toggle = alert.toggle] { (owner->*toggle)(); });
        alertRows_[index] = new SettingsRow(title, tr(alert.subtitle), alerts_[index]);
        alerts->addRow(alertRows_[index]);
    }
    column->addWidget(alerts);

    // The quick tools.
    arranger_ = new QuickToolArranger(model);
    arranger_->setEnabled(tray);
    if (!tray) faded(arranger_);
    column->addWidget(arranger_);
    column->addStretch(1);

    connect(settings, &SettingsState::fieldChanged, this, &MenuBarSettingsTab::refresh);
    connect(&model.permissions(), &PermissionsState::knownChanged, this, &MenuBarSettingsTab::refreshBanner);
    refreshBanner();
}

void MenuBarSettingsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshBanner();
}

QWidget* MenuBarSettingsTab::notificationsBanner() const { return banner_->isHidden() ? nullptr : banner_; }

void MenuBarSettingsTab::refresh() {
    display_->setSelected(static_cast<int>(model_.settings().values().menuBarDisplay));
    for (auto* control : alerts_) control->refresh();
}

void MenuBarSettingsTab::refreshBanner() {
    // Only a recorded refusal shows it; never asked, or not decided, does not.
    const auto& known = model_.permissions().known();
    const auto found = known.find(PermissionID::notifications);
    const bool off = found != known.end() && found->second == PermissionStatus::denied;
    banner_->setVisible(off);
    bannerLine_->setVisible(off);
    const AppServices* services = KitEnvironment::of(this).services;
    openNotifications_->setVisible(!services || !services->permissions ||
                                   services->permissions->canOpenSettings(PermissionID::notifications));
}

}  // namespace vantry
