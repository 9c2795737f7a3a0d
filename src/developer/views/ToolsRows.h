#pragma once

#include "helper/DeveloperToolColors.h"
#include "model/GlobalPackage.h"
#include "model/RuntimeInfo.h"
#include "ui/Color.h"
#include "developer/views/PageHandle.h"
#include "ui/views/HoverHighlight.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <optional>

#include <functional>
#include <string>

class QAction;
class QHBoxLayout;
class QVBoxLayout;
class QHBoxLayout;

namespace vantry {

class ToolsPageActions;
class RowMenu;
class VantryButton;

// A tool's brand colour as the views paint it (grey: "ink-muted").
Color toolColor(const ToolColour& colour);

// A row's progress while an action runs: a small spinner and the label
// followed by "…".
QWidget* busyRowLabel(const std::string& label);

// A cask's app icon, `side` points square.
QWidget* caskIconLabel(const QIcon& icon, int side);

// Ends a row's text column; while an action runs (`busy` set) its label
// takes the place of the row's actions. True when it did: the row then
// offers no actions.
bool closeRowText(QHBoxLayout* row, QVBoxLayout* text, const std::string* busy);

// A filled capsule with white text ("Install", "Update"), after `symbol`
// when given, dimmed while disabled.
VantryButton* filledPill(const QString& title, const Color& tint, double verticalPadding, std::function<void()> action,
                         std::optional<std::string> symbol = std::nullopt);

// Whether a newer version is known: a non-empty latest other than the version.
bool hasUpdate(const GlobalPackage& package);

// One runtime of the Runtimes tab: its tile, name, version, source chip
// and path. A click opens its version manager's sheet (or, without one, its
// profile) once the double-click time has passed without a second click; a
// double click opens only the profile.
class RuntimeRow : public HoverHighlight {
    Q_OBJECT
public:
    RuntimeRow(ToolsPageActions* page, RuntimeInfo runtime, QWidget* parent = nullptr);
    const RuntimeInfo& runtime() const { return runtime_; }
    RowMenu* menu() const { return menu_; }
    QAction* action(const QString& text) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    PageHandle<ToolsPageActions> page_;
    RuntimeInfo runtime_;
    RowMenu* menu_;
    QTimer click_;
};

// One global package: its tile, name, version (a bump when newer is known)
// and, unless an action on it runs, the "Update" pill and its menu. Its
// trailing group follows the busy maps in place. A double click opens its
// profile.
class GlobalRow : public HoverHighlight {
    Q_OBJECT
public:
    GlobalRow(ToolsPageActions* page, GlobalPackage package, QWidget* parent = nullptr);
    const GlobalPackage& package() const { return package_; }
    // The busy label shown, "" when none.
    const std::string& busyLabel() const { return busy_; }
    void setBusyLabel(const std::string& label);
    RowMenu* menu() const { return menu_; }
    QWidget* updatePill() const { return pill_; }
    QAction* action(const QString& text) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildTrailing();

    PageHandle<ToolsPageActions> page_;
    GlobalPackage package_;
    std::string busy_;
    QHBoxLayout* trailing_ = nullptr;
    RowMenu* menu_ = nullptr;
    QWidget* pill_ = nullptr;
    QWidget* busyLabel_ = nullptr;
};

}  // namespace vantry
