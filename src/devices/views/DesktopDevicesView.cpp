#include "devices/views/DesktopDevicesView.h"

#include "base/CountWording.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/ViewText.h"
#include "ui/views/HairlinedRows.h"
#include "devices/BluetoothDeviceClass.h"
#include "devices/services/DevicesServicing.h"
#include "devices/services/DevicesState.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "processes/services/ProcessServicing.h"
#include "ui/DesignTokens.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/LivePlant.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SegmentBar.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/SymbolImage.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantry {

namespace {

AppServices* devicesServices(const QWidget* widget) { return KitEnvironment::of(widget).services; }

// A text action in one colour: the row's Eject, Quit and the bar's Deselect all.
class InkTextButton final : public KitTextButton {
public:
    InkTextButton(const QString& caption, const FontSpec& font, const Color& ink, std::function<void()> action)
        : KitTextButton(caption, font, QSize(6, 3), VantryButtonStyle{}, std::move(action)), ink_(ink) {}
    Color captionColor() const override { return isEnabled() ? ink_ : Color(tokens::inkMuted); }

private:
    Color ink_;
};

QWidget* deviceNote(const QString& title) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    for (KitText* text : SecondaryNoteText::make(title)) column->addWidget(text);
    return box;
}

QWidget* footnote(const QString& text) {
    auto* label = new KitText(text, FontSpec{12}, Color(tokens::inkMuted));
    label->setWraps(true);
    return label;
}

KitText* plainText(const std::string& text, const FontSpec& font, const Color& color) {
    // Names, kinds, addresses and paths come from the system: shown as they are.
    auto* label = new KitText(viewText(text), font, color);
    label->setElideMode(Qt::ElideRight);
    return label;
}

constexpr FontSpec kHeadline{13, FontWeight::semibold};
constexpr FontSpec kMonoLine{12, FontWeight::regular, FontDesign::monospaced};

// One paired device: its class's symbol, name with chips, the connection
// line, the battery and the tick box; a click anywhere ticks it.
class DeviceRow final : public QWidget {
public:
    DeviceRow(const BluetoothDevice& device, bool selected, DesktopDevicesView* page) : device_(device), page_(page) {
        setObjectName("deviceRow");
        setAccessibleName(viewText(device.name));
        selected_ = selected;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        auto* icon = new SymbolGlyph(std::string(symbol(classifyDevice(device.kind))), 18,
                                     device.connected ? Color(tokens::brand2) : Color(tokens::inkMuted));
        icon->setBoxWidth(30);
        row->addWidget(icon);
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        auto* nameLine = new QHBoxLayout;
        nameLine->setSpacing(8);
        nameLine->addWidget(plainText(device.name, kHeadline, Color(tokens::inkLabel)));
        if (device.connected) {
            nameLine->addWidget(new MiniChip(tr("connected"), std::nullopt, Color(tokens::greenChipInk),
                                             Color(tokens::greenAccent.at(0.12))));
        }
        if (device.duplicate) {
            nameLine->addWidget(
                new MiniChip(tr("duplicate"), std::nullopt, Color(tokens::amberText2), Color(tokens::amber.at(0.12))));
        }
        nameLine->addStretch(1);
        column->addLayout(nameLine);
        column->addWidget(plainText(deviceSubtitle(device), kMonoLine, Color(tokens::inkMuted)));
        row->addLayout(column, 1);
        row->addSpacing(8);
        if (device.battery) {
            auto* level = new KitText(QStringLiteral("%1%").arg(*device.battery),
                                      FontSpec{13, FontWeight::bold}.monospacedDigits(), Color(tokens::inkLabel));
            level->setObjectName("battery");
            row->addWidget(level);
        }
        auto* box = new Checkbox(selected ? CheckState::on : CheckState::off, [this] { page_->toggleSelection(device_); });
        box->setLabel(tr("Select %1").arg(viewText(device.name)));
        box->setColors(Color(tokens::brand2), Color(tokens::inkMuted));
        row->addWidget(box);
    }

    const BluetoothDevice& device() const { return device_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!selected_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(Color(tokens::brand2.at(0.12)), KitEnvironment::of(this)));
        painter.drawRoundedRect(rect(), 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) page_->toggleSelection(device_);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        QPointer<DesktopDevicesView> page(page_);
        const BluetoothDevice device = device_;
        menu.addAction(tr("Forget"), this, [page, device] {
            if (page) page->askToForget(device);
        });
        if (!device.address.empty()) {
            menu.addAction(tr("Copy address"), this, [page, device] {
                if (page) page->copyAddress(device);
            });
        }
        menu.exec(event->globalPos());
    }

private:
    BluetoothDevice device_;
    DesktopDevicesView* page_;
    bool selected_ = false;
};

// One volume: its drive symbol, name, the internal chip, path and sizes,
// then Eject or the lock; after a refused eject, who holds it, with Quit.
class VolumeRow final : public QWidget {
public:
    VolumeRow(const MountedVolume& volume, bool ejecting, const std::string* waiting, const std::string& home,
              DesktopDevicesView* page) {
        setObjectName("volumeRow");
        setAccessibleName(viewText(volume.name));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* main = new QWidget;
        auto* row = new QHBoxLayout(main);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        auto* icon = new SymbolGlyph(volume.isInternal ? "internaldrive" : "externaldrive", 18,
                                     volume.isInternal ? Color(tokens::inkMuted) : Color(tokens::brand2));
        icon->setBoxWidth(30);
        row->addWidget(icon);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        auto* nameLine = new QHBoxLayout;
        nameLine->setSpacing(8);
        auto* name = plainText(volume.name, kHeadline, Color(tokens::inkLabel));
        // The live check's plant: the name cut where no cut is declared.
        if (LivePlant::planted("cut-volume-name")) {
            name->setElideMode(Qt::ElideNone);
            name->setFixedWidth(std::max(1, name->sizeHint().width() / 2));
        }
        nameLine->addWidget(name);
        if (volume.isInternal) {
            nameLine->addWidget(new MiniChip(tr("internal"), std::nullopt, Color(tokens::inkMuted), Color(tokens::surfaceFill)));
        }
        nameLine->addStretch(1);
        lines->addLayout(nameLine);
        lines->addWidget(plainText(volumeDetails(volume, home), kMonoLine, Color(tokens::inkMuted)));
        // A running eject's step past a few seconds says what it waits for.
        if (waiting) {
            auto* words = plainText(*waiting, FontSpec{11}, Color(tokens::inkMuted));
            words->setObjectName("ejectWaiting");
            words->setWraps(true);
            lines->addWidget(words);
        }
        row->addLayout(lines, 1);
        row->addSpacing(8);
        if (volume.ejectable) {
            QPointer<DesktopDevicesView> owner(page);
            auto* eject = new InkTextButton(tr("Eject"), FontSpec{12, FontWeight::semibold}, Color(tokens::brand2),
                                            [owner, volume] {
                                                if (owner) owner->eject(volume);
                                            });
            eject->setObjectName("eject");
            eject->setEnabled(!ejecting);
            row->addWidget(eject);
        } else if (volume.isInternal) {
            auto* lock = new SymbolGlyph("lock.fill", 13, Color(tokens::inkMuted));
            lock->setObjectName("lock");
            lock->setToolTip(tr("The boot disk can't be ejected"));
            row->addWidget(lock);
        }
        column->addWidget(main);
        if (!volume.blockers.empty()) column->addWidget(blockers(volume, page));
    }

private:
    static QWidget* blockers(const MountedVolume& volume, DesktopDevicesView* page) {
        auto* box = new QWidget;
        box->setObjectName("blockers");
        auto* list = new QVBoxLayout(box);
        list->setContentsMargins(41, 0, 12, 12);
        list->setSpacing(4);
        list->addWidget(new KitText(tr("In use — quit to eject:"), FontSpec{11, FontWeight::semibold},
                                    Color(tokens::amberText2)));
        QPointer<DesktopDevicesView> owner(page);
        for (const auto& blocker : volume.blockers) {
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(new SymbolGlyph("app.dashed", 12, Color(tokens::inkMuted)));
            line->addWidget(plainText(blocker.command, kMonoLine, Color(tokens::inkLabel)));
            line->addWidget(new KitText(QStringLiteral("pid %1").arg(blocker.pid),
                                        FontSpec{11, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted)));
            line->addStretch(1);
            // A quit is offered only where the rule of whose process allows one.
            if (blocker.endable) {
                auto* quit = new InkTextButton(tr("Quit"), FontSpec{12, FontWeight::semibold}, Color(tokens::redText),
                                               [owner, blocker] {
                                                   if (owner) owner->askToQuit(blocker);
                                               });
                quit->setObjectName("quit");
                line->addWidget(quit);
            }
            list->addLayout(line);
        }
        return box;
    }
};

}  // namespace

DesktopDevicesView::DesktopDevicesView(DevicesState& state, std::string home, QWidget* parent)
    : QWidget(parent), state_(state), home_(std::move(home)), scroll_(new ClearScrollArea), bar_(new FloatingActionBar) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll_);

    bar_->setParent(this);
    auto* barRow = bar_->contentLayout();
    barRow->setSpacing(16);
    auto* counts = new QVBoxLayout;
    counts->setSpacing(1);
    barCount_ = new KitText({}, kHeadline, Color(tokens::inkLabel));
    counts->addWidget(barCount_);
    counts->addWidget(new KitText(tr("Unpair from this computer"), FontSpec{12}, Color(tokens::inkMuted)));
    barRow->addLayout(counts);
    barRow->addWidget(new InkTextButton(tr("Deselect all"), FontSpec{12, FontWeight::semibold}, Color(tokens::redText),
                                        [this] { deselectAll(); }));
    barRow->addStretch(1);
    auto* forget = new PrimaryPillButton(tr("Forget"), PrimaryPillStyle::Size::bar, Color(tokens::brand2),
                                         Color(tokens::white), std::nullopt, false, [this] { askToForgetSelected(); });
    barForget_ = forget;
    barRow->addWidget(forget);
    bar_->hide();

    connect(&state_, &DevicesState::devicesChanged, this, [this] { rebuild(); });
    connect(&state_, &DevicesState::scanChanged, this, [this] {
        if (rescan_) rescan_->setScanning(state_.scanning());
        rebuild();
    });
    applyChrome();
    rebuild();
    // The live check's plant: a layout set twice, where only X11 shows it.
    if (LivePlant::planted("x11-layout") && QGuiApplication::platformName() == QStringLiteral("xcb"))
        delete new QVBoxLayout(this);  // warns, as the fault would; freed, so a leak check sees only the warning
}

void DesktopDevicesView::applyChrome() {
    // The old slot views go with the chrome they belonged to.
    sortButton_ = nullptr;
    sortMenu_ = nullptr;
    PageChromeSlots toolbar;
    toolbar.subtabs = [this]() -> QWidget* {
        std::vector<SegmentBar<DevicesSubTab>::Item> items;
        for (DevicesSubTab tab : {DevicesSubTab::bluetooth, DevicesSubTab::volumes}) {
            items.push_back({tr(rawValue(tab).data()), tab});
        }
        subTabs_ = new SegmentBar<DevicesSubTab>(
            tr("Devices area"), std::move(items),
            Binding<DevicesSubTab>{[this] { return tab_; }, [this](DevicesSubTab tab) { setTab(tab); }});
        return subTabs_;
    };
    toolbar.actions = [this]() -> QWidget* {
        auto* group = new QWidget;
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        if (tab_ == DevicesSubTab::bluetooth) {
            sortButton_ = new KitToolButton;
            sortMenu_ = new QMenu(sortButton_);
            sortButton_->setText(tr("Sort"));
            sortButton_->setIcon(QIcon(SymbolImage::pixmap("arrow.up.arrow.down", 14,
                                                           palette().color(QPalette::ButtonText), devicePixelRatioF())));
            sortButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            sortButton_->setPopupMode(QToolButton::InstantPopup);
            sortButton_->setAutoRaise(true);
            sortButton_->setMenu(sortMenu_);
            connect(sortMenu_, &QMenu::aboutToShow, this, [this] { refreshSortMenu(); });
            refreshSortMenu();
            row->addWidget(sortButton_);
        }
        // The live check's plant: a rescan that does nothing.
        rescan_ = new RescanButton(state_.scanning(), tr("Rescan devices"), std::nullopt, "arrow.clockwise",
                                   [this] { if (!LivePlant::planted("dead-rescan")) scan(); });
        row->addWidget(rescan_);
        return group;
    };
    pageChrome(this, subtitle().toStdString(),
               Binding<QString>{[this] { return query_; }, [this](QString text) { setQuery(text); }}, "Search devices",
               toolbar);
}

void DesktopDevicesView::refreshSortMenu() {
    if (!sortMenu_) return;
    sortMenu_->clear();
    sortMenu_->addSection(tr("Sort by"));
    auto* keys = new QActionGroup(sortMenu_);
    const std::pair<const char*, BTSort> options[]{{"Name", BTSort::name}, {"Status", BTSort::status}, {"Type", BTSort::type}};
    for (const auto& [title, key] : options) {
        QAction* action = sortMenu_->addAction(tr(title));
        action->setCheckable(true);
        action->setChecked(sort_ == key);
        keys->addAction(action);
        connect(action, &QAction::triggered, this, [this, key = key] { setSort(key, sortAsc_); });
    }
    sortMenu_->addSection(tr("Order"));
    auto* orders = new QActionGroup(sortMenu_);
    for (const bool ascending : {true, false}) {
        QAction* action = sortMenu_->addAction(ascending ? tr("Ascending") : tr("Descending"));
        action->setCheckable(true);
        action->setChecked(sortAsc_ == ascending);
        orders->addAction(action);
        connect(action, &QAction::triggered, this, [this, ascending] { setSort(sort_, ascending); });
    }
}

QString DesktopDevicesView::subtitle() const {
    return viewText(devicesCountLine(tab_, state_.bluetoothDevices().size(), state_.volumes().size(),
                               state_.bluetoothRunning() || !state_.bluetoothDevices().empty()));
}

void DesktopDevicesView::setTab(DevicesSubTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    applyChrome();
    rebuild();
}

void DesktopDevicesView::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

void DesktopDevicesView::setSort(BTSort sort, bool ascending) {
    // The menu marks the choice when it opens next: clearing it here would
    // delete the action being triggered.
    sort_ = sort;
    sortAsc_ = ascending;
    rebuild();
}

void DesktopDevicesView::toggleSelection(const BluetoothDevice& device) {
    if (!selected_.erase(device.id)) selected_.insert(device.id);
    rebuild();
}

void DesktopDevicesView::deselectAll() {
    selected_.clear();
    // An empty selection closes the confirmation that forgets it.
    if (dialog_ && dialog_->property("forgetsSelection").toBool()) dialog_->cancel();
    rebuild();
}

std::vector<BluetoothDevice> DesktopDevicesView::selectedDevices() const {
    return vantry::selectedDevices(state_.bluetoothDevices(), selected_);
}

int DesktopDevicesView::bottomInset() const {
    return tab_ == DevicesSubTab::bluetooth && !selected_.empty() ? 84 : 24;
}

void DesktopDevicesView::scan() {
    if (AppServices* services = devicesServices(this); services && services->devices) services->devices->scan();
}

void DesktopDevicesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read again each time the page comes on screen: a battery drained, a
    // device paired or a disk mounted since the last scan shows at once.
    scan();
}

void DesktopDevicesView::askToForget(const BluetoothDevice& device) {
    QPointer<DesktopDevicesView> self(this);
    // Named so that two devices called alike are told apart.
    const QString name = viewText(distinguishingName(device, state_.bluetoothDevices()));
    dialog_ = new ConfirmationDialog(
        this, tr("Forget %1?").arg(name),
        tr("Unpairs %1 from this computer. You'll need to pair it again to reconnect.").arg(name),
        tr("Forget"),
        [self, device] {
            if (!self) return;
            if (AppServices* services = devicesServices(self); services && services->devices) services->devices->forgetDevice(device);
        },
        [] {});
}

void DesktopDevicesView::askToForgetSelected() {
    const auto chosen = selectedDevices();
    const auto count = static_cast<int>(chosen.size());
    QPointer<DesktopDevicesView> self(this);
    // Each named, and told apart from any listed device called alike.
    const QString names = viewText(distinguishingNames(chosen, state_.bluetoothDevices()));
    dialog_ = new ConfirmationDialog(
        this,
        QString::fromStdString(formatCountMessage(
            tr("{count, plural, one {Forget # device?} other {Forget # devices?}}").toStdString(), count)),
        tr("Unpairs %1 from this computer. You'll need to pair again to reconnect.").arg(names),
        tr("Forget"),
        [self] {
            if (!self) return;
            // Worked out as the button is pressed, then the selection empties.
            const auto devices = self->selectedDevices();
            if (AppServices* services = devicesServices(self); services && services->devices) {
                services->devices->forgetDevices(devices);
            }
            self->selected_.clear();
            self->rebuild();
        },
        [] {});
    dialog_->setProperty("forgetsSelection", true);
}

void DesktopDevicesView::askToQuit(const VolumeBlocker& blocker) {
    QPointer<DesktopDevicesView> self(this);
    const QString command = viewText(blocker.command);
    dialog_ = new ConfirmationDialog(
        this, tr("Quit %1?").arg(command),
        tr("Tells %1 (pid %2) to stop. It is not asked to save first, so unsaved work is lost, and a process that "
           "ignores the message keeps running.")
            .arg(command)
            .arg(blocker.pid),
        tr("Quit"),
        [self, blocker] {
            if (!self || blocker.pid < 2) return;
            // The process the user saw, by its start time, never a later one with the pid.
            if (AppServices* services = devicesServices(self); services && services->processes) {
                services->processes->signal(ProcessToken{blocker.pid, blocker.startTime}, false);
            }
        },
        [] {});
}

void DesktopDevicesView::eject(const MountedVolume& volume) {
    if (AppServices* services = devicesServices(this); services && services->devices) services->devices->ejectVolume(volume);
}

void DesktopDevicesView::copyAddress(const BluetoothDevice& device) {
    if (AppServices* services = devicesServices(this); services && services->fileActions)
        services->fileActions->copyToPasteboard(device.address);
}

QWidget* DesktopDevicesView::bluetoothSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (state_.bluetoothDevices().empty()) {
        column->addWidget(deviceNote(state_.scanning()            ? tr("Scanning Bluetooth…")
                               : !state_.bluetoothRunning() ? tr("Bluetooth is not running on this computer.")
                                                            : tr("No paired Bluetooth devices.")));
        return section;
    }
    const auto shown = visibleDevices(state_.bluetoothDevices(), query_.toStdString(), sort_, sortAsc_);
    if (shown.empty()) {
        column->addWidget(deviceNote(tr("No devices match \"%1\".").arg(query_)));
        return section;
    }
    column->addWidget(hairlinedCard(false, shown, [this](const auto& device) {
        return new DeviceRow(device, selected_.contains(device.id), this);
    }));
    column->addWidget(footnote(tr("Select any number, then Forget to unpair them at once. Forget asks the system's "
                                  "Bluetooth service; when it isn't running, Vantry opens Bluetooth Settings.")));
    return section;
}

QWidget* DesktopDevicesView::volumesSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The live check's plant: a button a person can press that has no name.
    if (LivePlant::planted("unnamed-button")) {
        auto* unnamed = new KitToolButton;
        unnamed->setIcon(QIcon(SymbolImage::pixmap("arrow.clockwise", 14, palette().color(QPalette::ButtonText),
                                                   devicePixelRatioF())));
        column->addWidget(unnamed, 0, Qt::AlignLeft);
    }
    if (QWidget* cut = LivePlant::plantedCut()) column->addWidget(cut, 0, Qt::AlignLeft);
    if (state_.volumes().empty()) {
        column->addWidget(deviceNote(state_.scanning() ? tr("Scanning volumes…") : tr("No mounted volumes.")));
        return section;
    }
    const auto shown = visibleVolumes(state_.volumes(), query_.toStdString());
    if (shown.empty()) {
        column->addWidget(deviceNote(tr("No volumes match \"%1\".").arg(query_)));
        return section;
    }
    column->addWidget(hairlinedCard(false, shown, [this](const auto& volume) {
        const auto waiting = state_.ejectWaits().find(volume.id);
        return new VolumeRow(volume, state_.ejecting().contains(volume.id),
                             waiting == state_.ejectWaits().end() ? nullptr : &waiting->second, home_, this);
    }));
    column->addWidget(footnote(tr("Eject safely unmounts external disks. If one won't eject, Vantry shows which app "
                                  "is holding it so you can quit it.")));
    return section;
}

void DesktopDevicesView::rebuild() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, bottomInset());
    column->setSpacing(16);
    column->addWidget(tab_ == DevicesSubTab::volumes ? volumesSection() : bluetoothSection());
    column->addStretch(1);
    scroll_->replaceContent(content);
    if (auto* chrome = PageChrome::of(this)) chrome->setSubtitle(subtitle().toStdString());
    refreshBar();
}

void DesktopDevicesView::refreshBar() {
    const bool shown = tab_ == DevicesSubTab::bluetooth && !selected_.empty();
    const auto count = static_cast<int>(selectedDevices().size());
    barCount_->setText(tr("%1 selected").arg(count));
    if (auto* forget = qobject_cast<PrimaryPillButton*>(barForget_)) forget->setText(tr("Forget %1").arg(count));
    bar_->setVisible(shown);
    if (shown) {
        placeBar();
        bar_->raise();
    }
}

void DesktopDevicesView::placeBar() {
    const QSize hint = bar_->sizeHint();
    const int barWidth = std::min(width() - 2 * FloatingActionBar::kOuterX, std::max(hint.width(), 520));
    bar_->setGeometry((width() - barWidth) / 2, height() - hint.height() - FloatingActionBar::kOuterBottom, barWidth,
                      hint.height());
}

void DesktopDevicesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (bar_->isVisible()) placeBar();
}

}  // namespace vantry
