/*
 * Builds the popover's whole top row in the constructor: name, optional score button, open button
 * and menu button, left to right. Clicks, menu actions and window shortcuts all end in the two
 * callbacks passed in, which are copied into the connections so that they outlive the
 * constructor's arguments. An empty callback leaves its controls visible but without effect.
 * Nothing here updates the row afterwards, so a changed name needs a new bar.
 */
#include "app/views/PopoverTopBar.h"

#include "overview/views/HealthScoreButton.h"
#include "quicktools/QuickToolWords.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QShortcut>

namespace vantry {

namespace {

// A 24-point button showing one symbol at 15 points in "ink-body", with a
// round wash while the pointer is over it.
class SymbolButton final : public QAbstractButton {
public:
    SymbolButton(std::string symbol, QWidget* parent) : QAbstractButton(parent), symbol_(std::move(symbol)) {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        // Has Qt repaint the button when the pointer enters or leaves. paintEvent reads
        // underMouse() for the wash, and nothing here calls update() for it.
        setAttribute(Qt::WA_Hover);
        // A click or the Tab key does not move keyboard focus here.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        // A press takes precedence over hover: the wash is 0.10 while down and 0.06 while merely
        // pointed at.
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(qcolor(Color(tokens::inkLabel).opacity(isDown() ? 0.10 : 0.06), environment));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
        }
        // An inset of 4.5 on both sides centres the 15-point symbol: 4.5 + 15 + 4.5 = 24.
        SymbolImage::paint(painter, QRectF(4.5, 4.5, 15, 15), symbol_, qcolor(tokens::inkBody, environment));
    }

private:
    std::string symbol_;
};

// Qt menus take a single ampersand as the mark of a mnemonic letter and do not show it, so "A & B"
// must be passed as "A && B" to read correctly.
QString escapedForMenu(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

// Trimming serves the test alone: a name of blanks gives the fallback, while " Desk " is returned
// with its spaces.
QString PopoverTopBar::title(const QString& computerName) {
    return computerName.trimmed().isEmpty() ? tr("This Computer") : computerName;
}

PopoverTopBar::PopoverTopBar(const QString& computerName, Actions actions, const VitalsState* vitals, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("popoverTopBar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    title_ = new KitText(title(computerName), styleFont(TextStyle::body, FontWeight::semibold), tokens::inkLabel, this);
    title_->setObjectName(QStringLiteral("popoverTitle"));
    title_->setAccessibleDescription(QStringLiteral("heading"));
    // The stretch of 1 gives the name the spare width, which keeps the buttons at the right edge.
    row->addWidget(title_, 1);
    row->addSpacing(8);
    // Without vitals, health_ keeps its null initial value, so callers of healthButton() must
    // check it.
    if (vitals) {
        health_ = new HealthScoreButton(*vitals, this);
        row->addWidget(health_, 0, Qt::AlignVCenter);
    }

    // Holds its own copy of the callback, because the constructor's parameter is gone by the time
    // a click arrives. The test matters, as calling an empty std::function throws.
    auto openWindow = [open = actions.openWindow](VantryWindow window) {
        if (open) open(window);
    };
    open_ = new SymbolButton("arrow.up.right.square", this);
    open_->setObjectName(QStringLiteral("openApp"));
    open_->setToolTip(tr("Open the full desktop app"));
    open_->setAccessibleName(tr("Open desktop app"));
    connect(open_, &QAbstractButton::clicked, this, [openWindow] { openWindow(VantryWindow::dashboard); });
    row->addWidget(open_);

    more_ = new SymbolButton("ellipsis", this);
    more_->setObjectName(QStringLiteral("moreOptions"));
    more_->setAccessibleName(tr("More options"));
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("moreMenu"));
    for (QuickToolID tool : {QuickToolID::dns, QuickToolID::ip, QuickToolID::ports, QuickToolID::strip}) {
        QAction* action = menu_->addAction(escapedForMenu(tr(QuickToolWords::title(tool).c_str())));
        // The app has no quick tools service to run these yet.
        action->setEnabled(false);
    }
    menu_->addSeparator();
    connect(menu_->addAction(tr("Autopilot\u2026")), &QAction::triggered, this,
            [openWindow] { openWindow(VantryWindow::autopilot); });
    connect(menu_->addAction(tr("Build-aware cleaning\u2026")), &QAction::triggered, this,
            [openWindow] { openWindow(VantryWindow::buildAware); });
    menu_->addSeparator();
    QAction* settings = menu_->addAction(tr("Settings\u2026"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(settings, &QAction::triggered, this, [openWindow] { openWindow(VantryWindow::settings); });
    QAction* quit = menu_->addAction(tr("Quit Vantry"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [quitAction = actions.quit] {
        if (quitAction) quitAction();
    });
    // popup() returns at once instead of waiting for a choice; the actions report through their
    // own connections. The point is the button's lower left corner in screen coordinates, so the
    // menu opens right under it.
    connect(more_, &QAbstractButton::clicked, this, [this] {
        menu_->popup(more_->mapToGlobal(QPoint(0, more_->height())));
    });
    row->addWidget(more_);

    // The keys work while the popover has focus, as they do on the menu.
    auto* openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    // With window context the key needs the bar's window to be active, not the bar itself to have
    // focus.
    openKey->setContext(Qt::WindowShortcut);
    connect(openKey, &QShortcut::activated, this, [openWindow] { openWindow(VantryWindow::dashboard); });
    auto* settingsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    settingsKey->setContext(Qt::WindowShortcut);
    connect(settingsKey, &QShortcut::activated, this, [openWindow] { openWindow(VantryWindow::settings); });
    auto* quitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quitKey->setContext(Qt::WindowShortcut);
    connect(quitKey, &QShortcut::activated, this, [quitAction = actions.quit] {
        if (quitAction) quitAction();
    });
}

QString PopoverTopBar::titleText() const { return title_->text(); }

}  // namespace vantry
