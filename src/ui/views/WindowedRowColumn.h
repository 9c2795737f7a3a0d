#pragma once

#include <QWidget>

#include <functional>
#include <map>


namespace vantry {

class ScrollAreaWatch;

// A column of `count` rows of one height in which only the rows the
// enclosing scroll area shows (and `kOverscan` on each side) exist as
// widgets: a row is made by `makeRow` when it comes into view and deleted
// when it leaves, so a column of tens of thousands of rows costs about a
// screenful. Without a scroll area above it every row is made once it
// shows. The column keeps no data of its own: `makeRow` reads the owner's
// (none: an empty row).
class WindowedRowColumn : public QWidget {
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget*(int index)>;

    WindowedRowColumn(int count, int rowHeight, MakeRow makeRow, QWidget* parent = nullptr);

    int count() const { return count_; }
    int rowHeight() const { return rowHeight_; }
    // The rows made now, by index.
    const std::map<int, QWidget*>& liveRows() const { return live_; }
    // Makes the rows the scroll area shows now and drops the others.
    void refreshRows();
    // Makes the shown rows again (their data changed), or those of them that
    // `stale` picks. Rows go at once: never call it from a row's own event.
    void remakeRows(const std::function<bool(int index, QWidget* row)>& stale = {});

    QSize sizeHint() const override;
    static constexpr int kOverscan = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void refreshAfterLayout();

    int count_;
    int rowHeight_;
    MakeRow makeRow_;
    std::map<int, QWidget*> live_;
    ScrollAreaWatch* watch_ = nullptr;
    bool refreshQueued_ = false;
};

}  // namespace vantry
