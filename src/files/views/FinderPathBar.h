#pragma once

#include "files/views/FinderPathWalk.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

class Hairline;

// Where an item lives, in the manner of a file browser's path bar: the
// chain of folders from the root of the item's disk down to the item, drawn
// by a `FinderPathWalk` as wide as the bar, 8 below a hairline along its top
// edge (which takes no pointer events) and 8 above its bottom. The bar
// measures its own width as the room of the walk and keeps the step under
// the pointer, which the walk brings forward. Read by assistive technology
// as one element, "In " and the step names as a list ("In Computer, usr and
// share").
class FinderPathBar : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit FinderPathBar(std::string path = {}, QWidget* parent = nullptr);

    void setPath(std::string path);
    const std::string& path() const { return path_; }
    double available() const { return available_; }
    const std::optional<std::string>& hovered() const { return hovered_; }
    FinderPathWalk* walk() const { return walk_; }
    Hairline* hairline() const { return hairline_; }

    // The paths of the steps, from the root of the item's disk down
    // (FinderPathSteps::ancestorPaths with this machine's home folder and the
    // mount points of its disks under /media, /run/media and /mnt).
    static std::vector<std::string> ancestorPaths(const std::string& path);
    // Each ancestor with its display name and that name's width.
    static std::vector<FinderPathStep> steps(const std::string& path);
    // The name the file manager shows for the path; remembered (512 at most
    // between two emptyings). Main thread.
    static std::string displayName(const std::string& path);
    // The width of the name in the 13-point font, rounded up to a whole
    // point, plus 1; remembered like the names. Main thread.
    static double nameWidth(const std::string& name);
    // Empties both memos (tests).
    static void forgetNames();
    static std::size_t rememberedNameCount();

    static constexpr int kPaddingY = 8;
    static constexpr std::size_t kMemoLimit = 512;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(std::optional<std::string> path);

    std::string path_;
    double available_ = 0;
    std::optional<std::string> hovered_;
    FinderPathWalk* walk_;
    Hairline* hairline_;
};

}  // namespace vantry
