#pragma once

#include <QLayout>

namespace vantry {

// Lays out a leading part and a trailing one (a bar's texts and its
// buttons): side by side while the leading part has at least its least
// width beside the trailing one's wanted width, the leading part taking
// the rest of the row; else the trailing part goes below, at the trailing
// edge, and the leading part has the whole width. Either way each part is
// as tall as its width needs, so no text is cut for the buttons' sake.
class BesideOrBelow : public QLayout {
    Q_OBJECT
public:
    BesideOrBelow(QWidget* leading, QWidget* trailing, int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~BesideOrBelow() override;

    // Whether the parts stand side by side at `width`.
    bool besideAt(int width) const;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    // Its two items: the leading part, then the trailing one.
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

private:
    struct Frames {
        QRect leading;
        QRect trailing;
    };
    Frames framesIn(const QRect& rect) const;
    static int heightAt(const QLayoutItem* item, int width);

    QLayoutItem* leading_ = nullptr;
    QLayoutItem* trailing_ = nullptr;
    int spacing_;
    int lineSpacing_;
};

}  // namespace vantry
