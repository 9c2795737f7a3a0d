#pragma once

#include "disk/DiskFileListActions.h"
#include "disk/DiskFileSection.h"
#include "ui/Binding.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QMenu;
class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class DiskFileGallery;
class KitText;

// The gallery's strip of thumbnails: 92-point artwork with the name under
// it, a ring on the focused one, painted only where in view.
class DiskGalleryStrip : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DiskGalleryStrip(DiskFileGallery* gallery);

    static constexpr int kThumb = 92;
    static constexpr int kPitch = kThumb + 8 + 8;
    static constexpr int kHeight = 134;

    void refresh();
    // The thumbnail of a position, in viewport coordinates.
    QRect thumbRect(int index) const;
    // Scrolls so the thumbnail is centred.
    void centre(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // On a folder's thumbnail: goes into the folder.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int indexAt(const QPoint& point) const;
    DiskFileGallery* gallery_;
};

// The gallery layout of the disk file browser: a large preview of the
// focused file with its name, size, reason and a "Select" toggle, over a
// strip of every file. Arrows and clicks move the focus; only the toggle
// and the row menu change the selection. It rebuilds on every applied
// resolution, so sizes that arrive later show.
class DiskFileGallery : public QWidget {
    Q_OBJECT
public:
    DiskFileGallery(Binding<std::set<std::string>> selection, DiskFileListActions actions, QWidget* parent = nullptr);

    void setContent(const std::vector<DiskFileSection>& sections, std::vector<std::string> paths);
    void showSelection();

    const std::optional<std::string>& focused() const { return focused_; }
    const DiskFileRow* focusedRow() const;
    void focusOn(const std::string& path);
    // Goes into the focused row when it is a folder the owner opens.
    bool openFocusedFolder() const { return actions_.openIfFolder(focusedRow()); }
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void toggleSelected(bool on);

    const std::vector<DiskFileRow>& rows() const { return rows_; }
    std::set<std::string> selectionNow() const { return selection_.value(); }
    DiskGalleryStrip* strip() const { return strip_; }
    QAbstractButton* selectToggle() const { return select_; }
    std::set<std::string> menuTargets(const std::string& path) const;
    void fillMenu(QMenu& menu, const std::set<std::string>& items) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildStage();

    Binding<std::set<std::string>> selection_;
    DiskFileListActions actions_;
    std::vector<std::string> paths_;
    std::vector<DiskFileRow> rows_;
    std::unordered_map<std::string, std::size_t> rowsByPath_;
    std::unordered_map<std::string, std::size_t> indexByPath_;
    std::optional<std::string> focused_;
    QWidget* stage_;
    QVBoxLayout* stageLayout_;
    QAbstractButton* select_ = nullptr;
    DiskGalleryStrip* strip_;
};

}  // namespace vantry
