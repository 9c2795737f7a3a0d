#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <string>
#include <vector>

namespace vantry {

// A slash-separated title on one line. With two pieces or more: the pieces
// 4 apart with a chevron ("ink-muted", semibold at 0.62 of `size`) before
// each but the first; the last in the label colour with its middle cut when
// short of room, kept whole as long as the others can give way; the others
// in "ink-body", cut at their end. Otherwise the title as it is, cut at its
// head. Text at `size` pixels. Read as one element: the pieces as a list.
class InlinePathName : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    InlinePathName(std::string title, double size, QWidget* parent = nullptr);

    void setTitle(std::string title);
    const std::string& title() const { return title_; }
    double size() const { return size_; }

    // The pieces of a title; none when fewer than two.
    static std::vector<std::string> components(const std::string& title);

    // The texts as drawn at the current width, in order (one for a plain title).
    QStringList shownTexts() const;

    static constexpr double kSpacing = 4;
    static constexpr double kChevronScale = 0.62;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Piece {
        QString text;
        double x = 0;
        double width = 0;
    };
    QFont font() const;
    double chevronSide() const;
    std::vector<Piece> layoutPieces(double width) const;

    std::string title_;
    double size_;
};

}  // namespace vantry
