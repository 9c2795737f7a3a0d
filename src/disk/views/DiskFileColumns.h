#pragma once

#include "disk/DiskFileListActions.h"
#include "disk/DiskFileSection.h"
#include "disk/DiskFolderTree.h"
#include "ui/Binding.h"

#include <QWidget>

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QListWidget;
class QMenu;
class QScrollArea;

namespace vantry {

class KitText;

// The third pane of the column browser: a large preview of one file, its
// name (wrapping to two lines, then cut in the middle), "<size> · <month
// year> · <folder>", its reason (amber when it needs the user) and "Show in
// Files" when the host can reveal.
class DiskFilePreviewPane : public QWidget {
    Q_OBJECT
public:
    DiskFilePreviewPane(const DiskFileRow& row, std::function<void(const std::string&)> reveal,
                        QWidget* parent = nullptr);

    KitText* name() const { return name_; }
    KitText* summary() const { return summary_; }
    KitText* reason() const { return reason_; }
    QWidget* revealLink() const { return reveal_; }

private:
    KitText* name_ = nullptr;
    KitText* summary_;
    KitText* reason_ = nullptr;
    QWidget* reveal_ = nullptr;
};

// The columns layout of the disk file browser: the folders that hold the
// rows (largest first), the files of the chosen folder (several selectable,
// with the row menu, Space and Ctrl+Backspace), and a preview of the focused
// file. A folder among the files opens as the next column does in a file
// manager: by a click, a double-click, Return or the right arrow. It rebuilds whenever the browser applies a resolution, so sizes
// that arrive later show. A browser narrower than the three panes folds
// the preview; narrower than the other two, it scrolls sideways.
class DiskFileColumns : public QWidget {
    Q_OBJECT
public:
    DiskFileColumns(Binding<std::set<std::string>> selection, DiskFileListActions actions, QWidget* parent = nullptr);

    static constexpr int kFolderWidth = 250;
    static constexpr int kFileLeastWidth = 280;
    static constexpr int kPreviewLeastWidth = 260;
    // Every pane at its width or least, with the two rules between them.
    static constexpr int kIdealWidth = kFolderWidth + kFileLeastWidth + kPreviewLeastWidth + 2;

    void setContent(const std::vector<DiskFileSection>& sections, std::vector<std::string> paths);
    void showSelection();

    const std::vector<DiskFolderTree::Folder>& folders() const { return folders_; }
    // The folder the file pane lists: the chosen one while it exists, else the first.
    const DiskFolderTree::Folder* currentFolder() const;
    const DiskFileRow* previewRow() const;
    void chooseFolder(const std::string& path);

    QListWidget* folderPane() const { return folderPane_; }
    QListWidget* filePane() const { return filePane_; }
    QWidget* previewPane() const { return preview_; }
    // Scrolls sideways when the panes are wider than the browser.
    QScrollArea* sideways() const { return sideways_; }

    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void fillMenu(QMenu& menu, const std::set<std::string>& items) const;
    void quickLook(const std::set<std::string>& set) const;
    // Opens the file pane's row at this path when it is a folder (the browser
    // leaves it unchosen); whether it did.
    bool openFolderAt(const std::string& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillFolders();
    void fillFiles();
    void fillPreview();
    void fileSelectionChanged();
    // Scrolls the panes so the preview shows whole (as far as the browser is wide).
    void bringPreviewIntoView();

    Binding<std::set<std::string>> selection_;
    DiskFileListActions actions_;
    std::vector<std::string> paths_;
    std::vector<DiskFileRow> rows_;
    std::unordered_map<std::string, std::size_t> rowsByPath_;
    std::vector<DiskFolderTree::Folder> folders_;
    std::unordered_map<std::string, std::size_t> folderIndexByPath_;
    std::optional<std::string> folder_;
    std::optional<std::string> focused_;
    QListWidget* folderPane_;
    QListWidget* filePane_;
    QWidget* previewHolder_;
    QWidget* previewRule_ = nullptr;
    QScrollArea* sideways_;
    QWidget* preview_ = nullptr;
    bool syncing_ = false;
};

}  // namespace vantry
