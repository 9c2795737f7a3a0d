#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"
#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

namespace vantry {

class WidgetArtwork;
class WidgetHeadline;
class WidgetText;

// A portrait of this computer: on the left a name line (a health dot in
// green or amber, the name, the specifications on one line), the verdict as
// the headline at the bottom and an optional running total; on the right a
// 200 picture of the computer that runs past the card's trailing edge (only
// 166 of it counts in the layout). The whole body fades while the board is
// arranged. Read as the verdict, valued as the specifications; nothing
// inside is read apart.
class PortraitBody : public WidgetBody {
    Q_OBJECT
public:
    explicit PortraitBody(PortraitContent content, QWidget* parent = nullptr);

    void setContent(PortraitContent content);

    static constexpr double kPicture = 200;
    static constexpr double kSpacing = 18;
    static constexpr double kPictureTrailing = 30;
    static constexpr double kPictureLeading = 4;

    WidgetPart* nameLine() const { return nameLine_; }
    WidgetHeadline* headline() const { return headline_; }
    WidgetText* accumulation() const { return accumulation_; }
    WidgetArtwork* picture() const { return picture_; }

protected:
    void layOut() override;

private:
    void rebuild();

    PortraitContent content_;
    WidgetPart* nameLine_ = nullptr;
    WidgetHeadline* headline_ = nullptr;
    WidgetText* accumulation_ = nullptr;
    WidgetArtwork* picture_ = nullptr;
};

// The portrait's name line: the health dot, the name at its own width and
// the specifications joined by "  ·  ", cut to the room left.
class PortraitNameLine : public WidgetPart {
    Q_OBJECT
public:
    PortraitNameLine(const PortraitContent& content, QWidget* parent = nullptr);

    static constexpr double kDot = 9;
    static constexpr double kSpacing = 9;

    QRectF dotRect() const;
    QRectF nameRect() const;
    QRectF specsRect() const;
    QString shownSpecs() const;
    WidgetInk dotInk() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QRectF dot, name, specs;
        qreal specsRoom = 0;
        qreal height = 0;
    };
    Placed placed(qreal width) const;

    bool healthy_;
    bool hasSpecs_;
    WidgetTextLayout name_;
    WidgetTextLayout specs_;
};

}  // namespace vantry
