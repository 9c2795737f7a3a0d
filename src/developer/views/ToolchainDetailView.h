#pragma once

#include "model/ToolPackage.h"
#include "ui/views/HoverHighlight.h"

#include "ui/views/VantryButton.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QAction;
class QVBoxLayout;

namespace vantry {

class DiskState;
class InlineConfirm;
class RowMenu;
class ToolsState;

// One toolchain's detail in the toolchain sheet: its header (from the disk
// state's developer tools), what it holds (the tools state's toolchain
// packages, listed when first shown) with each item's size, marks, busy
// label and menu, an inline confirmation before a removal for good, and for
// nvm, pyenv, rbenv and rustup a field that installs a version. Actions go
// through the services of the environment; without them they do nothing.
class ToolchainDetailView : public QWidget {
    Q_OBJECT
public:
    ToolchainDetailView(ToolsState& tools, DiskState& disk, std::string toolId, std::string home,
                        QWidget* parent = nullptr);

    const std::string& toolId() const { return toolId_; }
    const std::optional<std::string>& confirmingRemove() const { return confirmingRemove_; }
    void setConfirmingRemove(std::optional<std::string> id);

    // The field's placeholder per version manager; none for other tools.
    static std::optional<QString> installPrompt(const std::string& toolId);
    QLineEdit* installField() const { return installField_; }
    VantryButton* installButton() const { return installButton_; }
    // Installs the trimmed field text (not while an install of this tool runs).
    void install();

    // The item actions, as the rows' menus run them.
    void upgrade(const ToolPackage& package);
    void remove(const ToolPackage& package, bool permanent);
    void reveal(const std::string& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void refreshInstallRow();
    QWidget* header();
    QWidget* list();
    QWidget* installRow();

    ToolsState& tools_;
    DiskState& disk_;
    std::string toolId_;
    std::string home_;
    std::optional<std::string> confirmingRemove_;
    QVBoxLayout* column_;
    QPointer<QWidget> body_;
    QPointer<QLineEdit> installField_;
    QPointer<VantryButton> installButton_;
    QPointer<QWidget> installBusy_;
    QWidget* installHolder_ = nullptr;
};

// One item of a toolchain: its name, detail and "outdated" chips, its size
// from 0.01 GB, its busy label or "Update" pill, and its menu (disabled
// while it is busy); the inline confirmation below it while it is the one
// awaiting a removal for good.
class ToolPackageRow : public HoverHighlight {
    Q_OBJECT
public:
    ToolPackageRow(ToolchainDetailView* view, ToolPackage package, std::optional<std::string> busy, bool confirming,
                   QWidget* parent = nullptr);
    const ToolPackage& package() const { return package_; }
    RowMenu* menu() const { return menu_; }
    QWidget* updatePill() const { return pill_; }
    InlineConfirm* confirm() const { return confirm_; }
    QAction* action(const QString& text) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ToolPackage package_;
    RowMenu* menu_ = nullptr;
    QWidget* pill_ = nullptr;
    InlineConfirm* confirm_ = nullptr;
};

}  // namespace vantry
