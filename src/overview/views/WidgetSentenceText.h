#pragma once

#include "overview/views/WidgetPart.h"
#include "ui/AttributedText.h"

#include <QFont>
#include <QIcon>
#include <QStaticText>

#include <optional>
#include <vector>

namespace vantry {

// A card's sentence in large type: runs of text in their own colours with
// square pictures set into the line where the sentence names their
// subjects, wrapped at spaces onto as many lines as the width needs (a word
// longer than a line is broken), 3.2 between lines. A picture of `edge`
// sits on the baseline lowered by 0.2 of its edge. Laid out once per width;
// colours are resolved when drawn, so a change of the card's tone costs a
// drawing only. Faded while the board is arranged.
class WidgetSentenceText : public WidgetPart {
    Q_OBJECT
public:
    // A stretch of the sentence: text in a colour, or a picture.
    struct Segment {
        AttributedText::Run text;
        std::optional<QIcon> picture;
        // A picture drawn in the card's accent (a symbol), its glyph tinted.
        std::optional<std::string> symbol;
    };

    WidgetSentenceText(std::vector<Segment> segments, const QFont& font, double edge, QWidget* parent = nullptr);

    static constexpr double kLineSpacing = 3.2;

    // Where each picture lies at the current width, in order.
    std::vector<QRectF> pictureRects() const;
    // The baselines of the lines at the current width.
    std::vector<qreal> baselines() const;
    int lineCount() const { return static_cast<int>(baselines().size()); }
    // How many times the sentence was laid out (the layout is kept per width).
    int layouts() const { return layouts_; }

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QPointF at;  // a text's baseline origin, or a picture's top-left
        QString text;
        QStaticText prepared;
        std::size_t segment = 0;
        bool picture = false;
    };
    struct Layout {
        qreal width = -1;
        std::vector<Placed> placed;
        std::vector<qreal> baselines;
        QSizeF size;
    };
    const Layout& laidOut(qreal width) const;

    std::vector<Segment> segments_;
    QFont font_;
    double edge_;
    mutable Layout layout_;
    mutable int layouts_ = 0;
};

}  // namespace vantry
