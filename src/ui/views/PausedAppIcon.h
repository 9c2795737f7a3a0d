#pragma once

#include <QRectF>
#include <QWidget>

namespace vantry {

// An app's icon shown as paused: the icon (a view the caller builds) dimmed
// to 62 % in a `size` square, with a round pause badge on its lower right
// corner that overhangs the square by 18 % of its diameter. The widget stays
// `size` square; the badge is drawn past its edge. It only draws: clicks and
// words belong to the control around it.
class PausedAppIcon : public QWidget {
    Q_OBJECT
public:
    // Takes the icon view.
    PausedAppIcon(double size, QWidget* icon, QWidget* parent = nullptr);

    QWidget* icon() const { return icon_; }
    double iconSize() const { return size_; }

    static double badgeDiameter(double size);
    static double glyphSize(double size) { return badgeDiameter(size) * 0.47; }
    static double ringWidth(double size);
    static double overhang(double size) { return badgeDiameter(size) * 0.18; }
    // Where the badge lies, in the widget's coordinates.
    QRectF badgeRect() const;

    static constexpr double kIconOpacity = 0.62;

private:
    double size_;
    QWidget* icon_;
};

}  // namespace vantry
