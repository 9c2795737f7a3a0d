#include "quicktools/views/QuickToolControl.h"

#include "quicktools/views/QuickToolOptionsPanel.h"

#include "devices/services/DevicesServicing.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "network/services/NetworkServicing.h"
#include "network/services/NetworkTabState.h"
#include "quicktools/DevelopmentPorts.h"
#include "quicktools/QuickToolCatalogue.h"
#include "quicktools/services/QuickToolReadings.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "quicktools/views/QuickToolFace.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowPlacement.h"

#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

QString words(const std::string& text) { return QuickToolControl::tr(text.c_str()); }

}  // namespace

// MARK: - Popover

QuickToolPopover::QuickToolPopover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint),
      content_(content),
      contentIsCard_(content->findChild<QuickToolOptionsPanel*>() != nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("quickToolPopover"));
    auto* layout = new QVBoxLayout(this);
    if (contentIsCard_) {
        layout->setContentsMargins(0, 0, 0, 0);
    } else {
        layout->setContentsMargins(kPadding, kPadding + kArrow, kPadding, kPadding);
    }
    content_->setParent(this);
    // 300 wide; a card keeps its own width and the room for its shadow.
    content_->setFixedWidth(contentIsCard_ ? content_->sizeHint().width()
                                           : std::max(kContentWidth, content_->sizeHint().width()));
    layout->addWidget(content_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QuickToolPopover::placeBelow(const QWidget* anchor) {
    adjustSize();
    const QPoint bottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QPoint at(bottom.x() - width() / 2, bottom.y());
    if (const QScreen* screen = anchor->screen()) at = WindowPlacement::inside({size(), at, {}, size()}, screen->availableGeometry()).topLeft();
    arrowX_ = std::clamp(bottom.x() - at.x(), kArrow * 3, std::max(kArrow * 3, width() - kArrow * 3));
    move(at);
}

QPoint QuickToolPopover::arrowTip() const { return mapToGlobal(QPoint(arrowX(), 0)); }

int QuickToolPopover::arrowX() const { return arrowX_ >= 0 ? arrowX_ : width() / 2; }

void QuickToolPopover::paintEvent(QPaintEvent*) {
    if (contentIsCard_) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, kArrow + 0.5, -0.5, -0.5), 12, 12);
    QPainterPath arrow;
    const int tip = arrowX();
    arrow.moveTo(tip - kArrow, kArrow + 0.5);
    arrow.lineTo(tip, 0.5);
    arrow.lineTo(tip + kArrow, kArrow + 0.5);
    arrow.closeSubpath();
    shape = shape.united(arrow);
    painter.fillPath(shape, qcolor(tokens::surfaceRaised, environment));
    painter.setPen(QPen(qcolor(tokens::hairline, environment), 1));
    painter.drawPath(shape);
}

// MARK: - Control

QuickToolControl::QuickToolControl(QuickToolID tool, QuickToolShape shape, QuickToolsState& quickTools,
                                   NetworkTabState& network, QuickToolPopoverContent popoverContent,
                                   std::function<void(bool)> onHover, QWidget* parent)
    : QWidget(parent),
      tool_(tool),
      shape_(shape),
      quickTools_(quickTools),
      network_(network),
      popoverContent_(std::move(popoverContent)),
      onHover_(std::move(onHover)) {
    AccessibleControl::installFactory();
    setObjectName(QString::fromLatin1(rawValue(tool).data()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (shape == QuickToolShape::button) {
        face_ = new QuickToolFace(tool, isOn(), this);
        connect(face_, &QuickToolFace::pressed, this, &QuickToolControl::press);
        layout->addWidget(face_);
    } else {
        rowFace_ = new QuickToolRowFace(tool, isOn(), this);
        connect(rowFace_, &QuickToolRowFace::pressed, this, &QuickToolControl::press);
        layout->addWidget(rowFace_);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    connect(&quickTools, &QuickToolsState::fieldChanged, this, &QuickToolControl::refresh);
    if (tool == QuickToolID::ports) {
        connect(&network, &NetworkTabState::scanChanged, this, &QuickToolControl::listingChanged);
        connect(&network, &NetworkTabState::socketsChanged, this, &QuickToolControl::listingChanged);
    }
    refresh();
}

QuickToolControl::~QuickToolControl() {
    // The popover goes first, without telling a control that is being taken apart.
    if (QuickToolPopover* popover = popover_.data()) {
        disconnect(popover, nullptr, this, nullptr);
        delete popover;
    }
}

bool QuickToolControl::isOn() const { return quickToolIsOn(tool_, quickTools_); }

std::vector<NetworkSocket> QuickToolControl::devSockets() const { return developmentSockets(network_.sockets()); }

QWidget* QuickToolControl::faceWidget() const {
    return face_ ? static_cast<QWidget*>(face_) : static_cast<QWidget*>(rowFace_);
}

std::optional<QString> QuickToolControl::unavailableReason() const {
    const auto reason = quickTools_.unavailableReason(tool_);
    if (!reason) return std::nullopt;
    return QString::fromStdString(*reason);
}

std::optional<QString> QuickToolControl::waitingWords() const {
    const auto words = quickTools_.waitingWords(tool_);
    if (!words) return std::nullopt;
    return QString::fromStdString(*words);
}

void QuickToolControl::refresh() {
    const bool on = isOn();
    if (face_) face_->setOn(on);
    if (rowFace_) rowFace_->setOn(on);
    const auto reason = unavailableReason();
    const auto waiting = waitingWords();
    if (rowFace_) {
        rowFace_->setUnavailable(reason);
        rowFace_->setWaiting(waiting);
    }
    if (face_) face_->setEnabled(!reason);
    const QString title = words(QuickToolCatalogue::longTitle(tool_));
    setAccessibleDescription(reason ? *reason : waiting.value_or(QString()));
    if (reason) {
        setToolTip(title + tr(". ") + *reason + tr("."));
        setAccessibleName(title + tr(", unavailable"));
        return;
    }
    if (waiting) {
        setToolTip(title + tr(". ") + *waiting);
    } else {
        setToolTip(on ? title + tr(". On.") : title);
    }
    if (QuickToolCatalogue::isSwitch(tool_)) {
        setAccessibleName(title + (on ? tr(", on") : tr(", off")));
        if (saidOn_ && *saidOn_ != on) {
            QAccessible::State changed;
            changed.checked = true;
            announceState(this, changed);
        }
        saidOn_ = on;
    } else
        setAccessibleName(title);
}

QAccessible::State QuickToolControl::accessibleState(QAccessible::State state) const {
    if (!QuickToolCatalogue::isSwitch(tool_)) return state;
    state.checkable = true;
    state.checked = isOn();
    return state;
}

void QuickToolControl::press() {
    // A tool that cannot act here says why where it stands, and does nothing.
    if (unavailableReason()) return;
    AppServices* services = KitEnvironment::servicesOf(this);
    QuickToolsServicing* tools = services ? services->quickTools : nullptr;
    switch (tool_) {
        case QuickToolID::dns:
            if (tools) tools->flushDNS();
            return;
        case QuickToolID::strip:
            if (tools) tools->stripClipboard();
            return;
        case QuickToolID::mic:
            if (tools) tools->setMicMuted(!quickTools_.micMuted());
            return;
        case QuickToolID::files:
            if (tools) tools->toggleHiddenFiles();
            return;
        case QuickToolID::ip:
        case QuickToolID::ports: openMenu(); return;
        case QuickToolID::eject: askToEject(); return;
        case QuickToolID::awake:
        case QuickToolID::present: togglePopover(); return;
    }
}

void QuickToolControl::openMenu() {
    if (menu_) menu_->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(tool_ == QuickToolID::ip ? QStringLiteral("addressMenu") : QStringLiteral("portsMenu"));
    if (tool_ == QuickToolID::ip) {
        fillAddressMenu(*menu);
    } else {
        lookForListeners();
        fillPortsMenu(*menu);
    }
    menu_ = menu;
    QWidget* face = faceWidget();
    menu->setMinimumWidth(face->width());
    menu->popup(face->mapToGlobal(QPoint(0, face->height())));
}

void QuickToolControl::fillAddressMenu(QMenu& menu) {
    QPointer<QuickToolControl> self(this);
    menu.addAction(tr("Copy the address on this network"), this, [self] {
        if (!self) return;
        if (AppServices* services = KitEnvironment::servicesOf(self); services && services->quickTools) services->quickTools->copyLocalIP();
    });
    menu.addAction(tr("Copy the address the internet sees"), this, [self] {
        if (!self) return;
        if (AppServices* services = KitEnvironment::servicesOf(self); services && services->quickTools)
            services->quickTools->copyPublicIP();
    });
}

void QuickToolControl::lookForListeners() {
    AppServices* services = KitEnvironment::servicesOf(this);
    if (!services || !services->network) return;
    lookAfterListing_ = network_.scanning();
    services->network->refreshSockets();
}

void QuickToolControl::listingChanged() {
    if (lookAfterListing_ && !network_.scanning()) {
        lookAfterListing_ = false;
        lookForListeners();
    }
    // An open menu shows the listing as it lands.
    if (QMenu* menu = menu_.data(); menu && tool_ == QuickToolID::ports) {
        menu->clear();
        fillPortsMenu(*menu);
    }
}

void QuickToolControl::fillPortsMenu(QMenu& menu) {
    const std::vector<NetworkSocket> sockets = devSockets();
    const bool looking = network_.scanning() || lookAfterListing_;
    if (looking) {
        menu.addAction(tr("Looking for programs that listen\u2026"))->setEnabled(false);
    } else if (sockets.empty()) {
        menu.addAction(tr("Nothing is listening"))->setEnabled(false);
    }
    for (const NetworkSocket& socket : sockets) {
        // Names are the listing's: the menu shows them as they are.
        QAction* item = menu.addAction(tr("Stop :%1 \u00b7 %2").arg(socket.port).arg(QString::fromStdString(portHolder(socket))));
        item->setData(QString::fromStdString(socket.id));
        connect(item, &QAction::triggered, this, [this, socket] { askToStop(socket); });
    }
    menu.addSeparator();
    // The menu closes as its item is chosen: it opens again, looking.
    menu.addAction(tr("Look again"), this, [this] { QTimer::singleShot(0, this, &QuickToolControl::openMenu); });
}

QMessageBox* QuickToolControl::confirm(const QString& title, const QString& message, const QString& destructive,
                                       std::function<void()> act, std::function<void()> closed) {
    if (confirmation_) confirmation_->close();
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(title);
    box->setText(title);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    QPushButton* yes = box->addButton(destructive, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(yes, &QPushButton::clicked, this, std::move(act));
    // Every way out (either button, Escape, the window's close) clears the flag.
    connect(box, &QDialog::finished, this, std::move(closed));
    confirmation_ = box;
    box->open();
    return box;
}

void QuickToolControl::askToStop(const NetworkSocket& socket) {
    pendingKillPort_ = socket;
    const QString holder = QString::fromStdString(portHolder(socket));
    QPointer<QuickToolControl> self(this);
    confirm(tr("Stop the program using port %1?").arg(socket.port),
            tr("Ends %1, which is holding port %2. Anything unsaved in it is lost.").arg(holder).arg(socket.port),
            tr("Stop it"),
            [self, socket] {
                if (!self) return;
                if (AppServices* services = KitEnvironment::servicesOf(self); services && services->network)
                    services->network->closePort(socket);
            },
            [self] {
                if (self) self->pendingKillPort_.reset();
            });
}

void QuickToolControl::askToEject() {
    confirmEject_ = true;
    QPointer<QuickToolControl> self(this);
    confirm(tr("Eject every external drive?"),
            tr("Unmounts every external and ejectable drive now. Check nothing is still copying to them."),
            tr("Eject them"),
            [self] {
                if (!self) return;
                if (AppServices* services = KitEnvironment::servicesOf(self); services && services->devices)
                    services->devices->ejectAllExternal();
            },
            [self] {
                if (self) self->confirmEject_ = false;
            });
}

void QuickToolControl::togglePopover() {
    bool& shown = tool_ == QuickToolID::awake ? showAwake_ : showPresentation_;
    if (popover_) {
        popover_->close();
        return;
    }
    if (!popoverContent_) return;
    QPointer<QuickToolControl> self(this);
    QWidget* content = popoverContent_(tool_, [self] {
        if (self && self->popover_) self->popover_->close();
    });
    if (!content) return;
    auto* popover = new QuickToolPopover(content, this);
    connect(popover, &QObject::destroyed, this, [this] {
        (tool_ == QuickToolID::awake ? showAwake_ : showPresentation_) = false;
    });
    popover_ = popover;
    shown = true;
    popover->placeBelow(faceWidget());
    popover->show();
}

QStringList QuickToolControl::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

void QuickToolControl::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) press();
}

QSize QuickToolControl::sizeHint() const { return faceWidget()->sizeHint(); }

bool QuickToolControl::hasHeightForWidth() const { return rowFace_ != nullptr; }

int QuickToolControl::heightForWidth(int width) const {
    return rowFace_ ? rowFace_->heightForWidth(width) : QWidget::heightForWidth(width);
}

void QuickToolControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (onHover_) onHover_(true);
}

void QuickToolControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onHover_) onHover_(false);
}

}  // namespace vantry
