#include "app/views/GeneralSettingsTab.h"

#include "app/services/AppShellServicing.h"
#include "app/services/LocalizationManager.h"
#include "app/services/VantryModel.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/DiagnoseService.h"
#include "app/services/PermissionsServicing.h"
#include "app/views/LanguagePicker.h"
#include "app/views/SettingsControls.h"
#include "ui/views/ToggleSwitch.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/WrappedText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

// "Copy" as a plain text button in "teal".
class CopyButton final : public KitTextButton {
public:
    explicit CopyButton(std::function<void()> action)
        : KitTextButton(tr("Copy"), styleFont(TextStyle::callout, FontWeight::semibold), QSize(4, 2),
                        VantryButtonStyle{}, std::move(action)) {
        setAccessibleName(tr("Copy diagnosis"));
    }
    Color captionColor() const override { return tokens::teal; }
};

// The symbol "square.and.arrow.up" in "teal" at the headline's size, which
// opens the ways this desktop shares a text.
class ShareButton final : public QToolButton {
public:
    ShareButton() {
        setPopupMode(QToolButton::InstantPopup);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(tr("Share diagnosis"));
        setToolTip(tr("Share diagnosis"));
        const int side = static_cast<int>(std::ceil(pixelSize(TextStyle::headline))) + 8;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double glyph = pixelSize(TextStyle::headline);
        const QColor ink = toQColor(KitEnvironment::of(this).color(tokens::teal));
        SymbolImage::paint(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph),
                           "square.and.arrow.up", isDown() ? ink.darker(115) : ink);
    }
};

std::optional<std::string> chooseSavePath(QWidget* over) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = QFileDialog::getSaveFileName(over, QObject::tr("Save Memory Diagnosis"),
                                                        folder + QStringLiteral("/Memory diagnosis.txt"),
                                                        QObject::tr("Text files (*.txt)"));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace

GeneralSettingsTab::GeneralSettingsTab(VantryModel& model, LocalizationManager* localization, QWidget* host,
                                       EditorMenuButton::Choices editorChoices, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QPointer<VantryModel> owner(&model);
    QPointer<QWidget> self(this);
    auto services = [self]() -> AppServices* { return self ? KitEnvironment::of(self).services : nullptr; };

    if (localization && localization->availableLanguages().size() >= 2) {
        language_ = new LanguagePicker(*localization, host, [services] {
            if (auto* found = services(); found && found->permissions) found->permissions->relaunch();
        });
        auto* group = new SettingsGroup;
        group->addRow(new SettingsRow(tr("Language"), tr("Vantry follows your computer's language; pick one to override."),
                                      language_));
        column->addWidget(group);
    }

    const auto& settings = model.settings().values();
    temperature_ = SettingsControls::segmentedPicker(tr("Temperature unit"), {tr("Auto"), tr("°C"), tr("°F")},
                                                     static_cast<int>(settings.temperatureUnit), [owner](int index) {
                                                         if (owner) owner->setTemperatureUnit(static_cast<TempUnit>(index));
                                                     });
    editor_ = new EditorMenuButton(model.tools(), std::move(editorChoices), [owner](const std::string& name) {
        if (owner) owner->setPreferredEditor(name);
    });
    auto* units = new SettingsGroup;
    units->addRow(new SettingsRow(tr("Temperature unit"), tr("How temperature readings are shown"), temperature_));
    units->addRow(new Hairline);
    units->addRow(new SettingsRow(tr("Open files in"), tr("Used by \u201cOpen in \u2026\u201d on config files and dotfiles."),
                                  editor_));
    column->addWidget(units);

    launchAtLogin_ = SettingsControls::settingsSwitch(
        tr("Launch at Login"), [owner] { return owner && owner->settings().launchAtLogin(); },
        [owner, services] {
            auto* found = services();
            if (!owner || !found || !found->shell) return;
            found->shell->setLaunchAtLogin(!owner->settings().launchAtLogin());
        });
    menuBarOnly_ = SettingsControls::settingsSwitch(
        tr("Status Panel Only"), [owner] { return owner && owner->settings().menuBarOnly(); },
        [owner] {
            if (owner) owner->toggleMenuBarOnly();
        });
    skipIntro_ = SettingsControls::settingsSwitch(
        tr("Skip Intro Screens"), [owner] { return owner && owner->settings().skipIntro(); },
        [owner] {
            if (owner) owner->toggleSkipIntro();
        });
    auto* startUp = new SettingsGroup;
    startUp->addRow(new SettingsRow(tr("Launch at Login"), tr("Open Vantry automatically when you sign in."), launchAtLogin_));
    startUp->addRow(new Hairline);
    startUp->addRow(new SettingsRow(tr("Status Panel Only"),
                                    tr("Run Vantry from its status icon, without opening its window at start."),
                                    menuBarOnly_));
    startUp->addRow(new Hairline);
    startUp->addRow(
        new SettingsRow(tr("Skip Intro Screens"), tr("Open Vantry directly, skipping the welcome flow."), skipIntro_));
    column->addWidget(startUp);

    copy_ = new CopyButton([services] {
        if (auto* found = services(); found && found->diagnose) found->diagnose->copyMemoryDiagnosis();
    });
    auto* diagnosis = new SettingsGroup;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new KitText(tr("Memory diagnosis"), styleFont(TextStyle::headline), tokens::inkLabel));
    texts->addWidget(wrappedText(tr("A plain-text summary of where your memory is going."), styleFont(TextStyle::callout),
                                 tokens::inkMuted));
    line->addLayout(texts, 1);
    line->addSpacing(8);
    line->addWidget(copy_, 0, Qt::AlignVCenter);
    // The desktop has no share picker: a text is shared by saving it, or by
    // handing it to the mail client where xdg-email is installed (asked each
    // time the menu opens). Without the services the entries do nothing.
    auto* share = new ShareButton;
    auto* ways = new QMenu(share);
    share->setMenu(ways);
    connect(ways, &QMenu::aboutToShow, this, [this, ways, services] {
        ways->clear();
        connect(ways->addAction(tr("Save\u2026")), &QAction::triggered, this, [this, services] {
            auto* found = services();
            if (!found || !found->diagnose) return;
            if (const auto path = choosePath_ ? choosePath_(this) : chooseSavePath(this))
                found->diagnose->saveMemoryDiagnosis(*path);
        });
        if (auto* found = services(); found && found->diagnose && found->diagnose->canEmailMemoryDiagnosis()) {
            connect(ways->addAction(tr("Email\u2026")), &QAction::triggered, this, [services] {
                if (auto* live = services(); live && live->diagnose) live->diagnose->emailMemoryDiagnosis();
            });
        }
    });
    share_ = share;
    line->addWidget(share_, 0, Qt::AlignVCenter);
    diagnosis->addRow(row);
    column->addWidget(diagnosis);
    column->addStretch(1);

    connect(&model.settings(), &SettingsState::fieldChanged, this, &GeneralSettingsTab::refresh);
}

void GeneralSettingsTab::refresh() {
    temperature_->setSelected(static_cast<int>(model_.settings().values().temperatureUnit));
    launchAtLogin_->refresh();
    menuBarOnly_->refresh();
    skipIntro_->refresh();
}

}  // namespace vantry
