#pragma once

#include "ui/views/OutlineButton.h"

#include <QPointer>

#include <functional>
#include <string>

class QMenu;

namespace vantry {

// A small button for one file or folder that opens its menu just under the
// button's lower left corner: "Show in Files", which shows the item selected
// in the desktop's file manager. Nothing opens while it has no path. The
// menu is made afresh at every press.
class QuickActionsButton : public OutlineButton {
    Q_OBJECT
public:
    using Reveal = std::function<void(const std::string& path)>;

    // `reveal` shows a path in the file manager (revealInFileManager by default).
    QuickActionsButton(std::string path, const QString& title, QWidget* parent = nullptr, Reveal reveal = {});

    void setPath(std::string path) { path_ = std::move(path); }
    const std::string& path() const { return path_; }

    // Builds the menu and opens it; nothing without a path.
    void present();
    // The menu of the last press, while it lives.
    QMenu* menu() const { return menu_; }

    static constexpr int kMenuGap = 4;

private:
    std::string path_;
    Reveal reveal_;
    QPointer<QMenu> menu_;
};

}  // namespace vantry
