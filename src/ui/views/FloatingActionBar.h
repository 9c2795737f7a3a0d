#pragma once

#include <QWidget>

class QHBoxLayout;

namespace vantry {

enum class FloatingBarEmphasis { neutral, commit };

// The bar of actions that rises from the bottom edge of a page: the content
// (a row of buttons, in `contentLayout()`) padded 16 by 12 on a plate with
// continuous corners of radius 26, kept 24 pixels from the sides and 16 from
// the bottom. Neutral: the floating backdrop, a 0.5-pixel "hairline" rim and
// the card shadow; its content stands on "surface-panel". Commit: the
// commit-bar gradient with a sheen over it (not under Reduce Transparency),
// a 1-pixel "commit-bar-rim" rim, the commit-bar shadow and a tight dark
// one; its content stands on "commit-bar-shade". Both looks share their
// frame, so switching swaps the plate in place. Above the plate the bar
// keeps a little room for the shadows. `appear` and `disappear` move it
// from and to the bottom edge with a fade (a fade alone under Reduce
// Motion), timed by the motion transaction open at the call.
class FloatingActionBar : public QWidget {
    Q_OBJECT
public:
    explicit FloatingActionBar(FloatingBarEmphasis emphasis = FloatingBarEmphasis::neutral, QWidget* parent = nullptr);

    void setEmphasis(FloatingBarEmphasis emphasis);
    FloatingBarEmphasis emphasis() const { return emphasis_; }

    QHBoxLayout* contentLayout() const { return content_; }
    QWidget* plate() const { return plate_; }
    // Whether the sheen is laid over the commit plate.
    bool drawsSheen() const;

    void appear();
    void disappear();

    static constexpr double kCornerRadius = 26;
    static constexpr int kInnerX = 16;
    static constexpr int kInnerY = 12;
    static constexpr int kOuterX = 24;
    static constexpr int kOuterBottom = 16;
    static constexpr int kShadowRoom = 12;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void publishGround();

    FloatingBarEmphasis emphasis_;
    QWidget* plate_;
    QHBoxLayout* content_;
};

}  // namespace vantry
