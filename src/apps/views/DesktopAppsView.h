#pragma once

#include "model/InstalledApp.h"

#include "ui/views/ConfirmationDialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class AppsState;
class CapsuleTextButton;
class ConfirmationDialog;
class FloatingActionBar;
class KitText;
class TrashState;
class UninstallListView;

// The page of the installed apps: the uninstall list, with two bars that
// float over its foot, one at a time. The selection bar (while removable
// apps are picked) shows their icons, "<n> apps · <size>" of their bundles,
// "Deselect all" and "Review <n> apps", which opens the uninstall review by
// setting the apps state's review ids. The Trash bar (while the Trash state
// holds a Trash size to offer) says what an uninstall moved there and offers
// "Keep in Trash" and "Empty Trash" after "Empty the Trash?". A click on an
// app opens its profile through `openProfile`. The list's layout is kept
// under "appsBrowserLayout".
class DesktopAppsView : public QWidget {
    Q_OBJECT
public:
    DesktopAppsView(AppsState& apps, TrashState& trash, std::function<void(const std::string& appID)> openProfile,
                    QWidget* parent = nullptr);

    static constexpr const char* kLayoutKey = "appsBrowserLayout";

    // Where a click on an app goes (the window pushes the app's profile).
    void setOpenProfile(std::function<void(const std::string& appID)> open) { openProfile_ = std::move(open); }

    UninstallListView* list() const { return list_; }
    const std::set<QString>& selection() const { return selection_; }
    void setSelection(std::set<QString> selection);
    bool isSelecting() const { return selecting_; }
    void setSelecting(bool selecting);

    // The selected apps that count: installed, in installed order, never this app.
    std::vector<InstalledApp> pickedApps() const;
    // Their bundles in GB of 10^9 bytes.
    double pickedGB() const;
    // Opens the review for the apps; nothing for none.
    void beginReview(const std::vector<InstalledApp>& apps);
    // The list's removal request: the installed apps with the ids (this app included).
    void requestRemoval(const std::set<std::string>& ids);

    FloatingActionBar* selectionBar() const { return selectionBar_; }
    FloatingActionBar* trashBar() const { return trashBar_; }
    KitText* countLine() const { return countLine_; }
    CapsuleTextButton* reviewButton() const { return reviewButton_; }
    CapsuleTextButton* deselectButton() const { return deselectButton_; }
    KitText* overflowChip() const { return overflow_; }
    int shownIconCount() const;
    KitText* trashMessage() const { return trashMessage_; }
    CapsuleTextButton* keepButton() const { return keepButton_; }
    CapsuleTextButton* emptyButton() const { return emptyButton_; }
    ConfirmationDialog* confirmation() const { return confirmation_; }

    // "1 app · <size>" / "<n> apps · <size>", "Review 1 app" / "Review <n> apps".
    static QString countText(std::size_t count, double gigabytes);
    static QString reviewText(std::size_t count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshBars();
    void buildSelectionBar();
    void buildTrashBar();
    void placeBars();
    void confirmEmptyTrash();

    AppsState& apps_;
    TrashState& trash_;
    std::function<void(const std::string&)> openProfile_;
    std::set<QString> selection_;
    bool selecting_ = false;
    UninstallListView* list_;
    FloatingActionBar* selectionBar_ = nullptr;
    FloatingActionBar* trashBar_ = nullptr;
    QWidget* icons_ = nullptr;
    KitText* countLine_ = nullptr;
    KitText* overflow_ = nullptr;
    CapsuleTextButton* deselectButton_ = nullptr;
    CapsuleTextButton* reviewButton_ = nullptr;
    KitText* trashMessage_ = nullptr;
    CapsuleTextButton* keepButton_ = nullptr;
    CapsuleTextButton* emptyButton_ = nullptr;
    QPointer<ConfirmationDialog> confirmation_;
};

}  // namespace vantry
