#pragma once

#include "overview/views/WidgetPart.h"
#include "ui/WidgetArtworkRef.h"

#include <QIcon>

namespace vantry {

// The picture an artwork reference names, `edge` square: an app's icon (its
// bundle's or desktop entry's, the folder icon when the path gives none), a
// file's icon by its name and kind (never opening it), a symbol at 0.62 of
// the edge in the card's accent, a removed app's remembered icon (nothing,
// and no width at all, when none was kept), the internal drive for any
// volume, the full or empty Trash (the folder icon when the desktop has
// neither), or this computer. Pictures are fitted, their aspect kept.
// Decoration; faded while the board is arranged.
class WidgetArtwork : public WidgetPart {
    Q_OBJECT
public:
    WidgetArtwork(WidgetArtworkRef ref, double edge, QWidget* parent = nullptr);

    const WidgetArtworkRef& ref() const { return ref_; }
    // The picture drawn; none for a symbol (drawn as a glyph) or a remembered
    // app without an icon.
    const std::optional<QIcon>& picture() const { return picture_; }

    static constexpr double kSymbolShare = 0.62;

    // An opacity of its own under the card's (a bleeding picture is drawn at 0.97).
    void setOpacity(double opacity);
    // A new side for the square (a picture shrinking out of a text's way).
    void setEdge(double edge);

    QSizeF sizeFor(qreal width) const override;

    // The picture of a reference at an edge, as drawn here (nothing for a symbol).
    static std::optional<QIcon> pictureOf(const WidgetArtworkRef& ref, double edge);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter) const;

    WidgetArtworkRef ref_;
    double edge_;
    std::optional<QIcon> picture_;
    double opacity_ = 1;
};

}  // namespace vantry
