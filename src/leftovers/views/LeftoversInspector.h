#pragma once

#include "files/CleanInsideEntries.h"
#include "leftovers/LeftoverVocabulary.h"
#include "leftovers/LeftoversWording.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class HoldToConfirmButton;
class KitText;

// The folder that holds a path, "~" standing for the home folder.
std::string parentDisplayPath(const std::string& path, const std::string& home);

// One folder of an inspected leftover: its icon, name and where it is, with
// a reveal icon on hover that shows exactly this folder.
class LeftoverFolderRow : public QWidget {
    Q_OBJECT
public:
    LeftoverFolderRow(std::string path, const std::string& home, std::function<void()> reveal, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hovering_ = false;
    class RowActionIcons* actions_;
};

// Whose leftover this is and why, its folders, what they hold (warning when
// files the user wrote are among them), and three actions: show in the file
// manager, keep for good, and a hold-to-confirm removal. Reads only what it
// is given; the page supplies the actions and fills `inside` once read.
class LeftoversInspectorPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> close;
        std::function<void(const LeftoverItem&)> reveal, keep, dispose;
        std::function<void(const std::string& path)> revealFolder;
    };

    LeftoversInspectorPanel(LeftoverItem item, std::optional<std::vector<CleanInsideEntry>> inside, int unreachable,
                            Date now, DisposalPreference disposal, const std::string& home, Actions actions,
                            QWidget* parent = nullptr);

    const LeftoverItem& item() const { return item_; }
    KitText* title() const { return title_; }
    KitText* detail() const { return detail_; }
    KitText* proof() const { return proof_; }  // why it is judged its owner's; none when unowned
    KitText* contentsLine() const { return contentsLine_; }  // the nothing-inside or looking-inside line
    QWidget* insideList() const { return insideList_; }
    KitText* ownFilesWarning() const { return warning_; }
    HoldToConfirmButton* disposeButton() const { return dispose_; }
    const std::vector<LeftoverFolderRow*>& folderRows() const { return folderRows_; }

private:
    LeftoverItem item_;
    Actions actions_;
    bool showingAll_ = false;
    KitText* title_ = nullptr;
    KitText* detail_ = nullptr;
    KitText* proof_ = nullptr;
    KitText* contentsLine_ = nullptr;
    QWidget* insideList_ = nullptr;
    KitText* warning_ = nullptr;
    HoldToConfirmButton* dispose_ = nullptr;
    std::vector<LeftoverFolderRow*> folderRows_;
};

}  // namespace vantry
