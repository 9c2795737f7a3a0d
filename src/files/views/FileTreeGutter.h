#pragma once

#include <QWidget>

#include <optional>

namespace vantry {

// The branch lines of a file tree row at `depth` (24 a level), laid over
// the row's indent from its leading edge: below the first level, when the
// level above `continues` past this row, a 1-point stem 25 + (depth - 2) x 24
// from the edge; always a `TreeBranch` (corner 6, 1 wide with round caps)
// in a frame 15 wide at 25 + (depth - 1) x 24, a tee or, for the `last`
// child, an elbow. Both in the system separator colour. Takes no pointer
// events; not read by assistive technology.
class FileTreeGutter : public QWidget {
    Q_OBJECT
public:
    FileTreeGutter(int depth, bool continues, bool last, QWidget* parent = nullptr);

    int depth() const { return depth_; }
    // The stem carried past this row, if drawn.
    std::optional<QRectF> stemRect() const;
    // The frame of the row's own branch.
    QRectF branchFrame() const;
    bool isLast() const { return last_; }

    static constexpr double kLevel = 24;
    static constexpr double kBranchWidth = 15;
    static constexpr double kCorner = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int depth_;
    bool continues_;
    bool last_;
};

}  // namespace vantry
