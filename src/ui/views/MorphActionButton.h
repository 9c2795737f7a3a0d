#pragma once

#include "ui/Color.h"
#include "ui/views/VantryButton.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class MotionScope;
class Spinner;

// A small capsule button that turns into its own progress indicator: at
// rest the symbol `icon` (caption, semibold) and `label` (subheadline,
// semibold); while `running` a mini spinner and `runningLabel` when given
// (else `label`), and no press. Prominent: white content on a solid tint;
// quiet: content in the tint on the tint at 0.12 (a tint that reads as
// text there, such as "accent-text"). Padded 8 by 4, as wide as
// its content (never wrapped or cut). The change between the looks moves on
// the standard spring, at once under Reduce Motion. The caller owns
// `running`; a press only calls `action`. Assistive technology reads the
// label shown.
class MorphActionButton : public VantryButton {
    Q_OBJECT
public:
    MorphActionButton(const QString& label, std::optional<QString> runningLabel, std::string icon, const Color& tint,
                      bool prominent, std::function<void()> action, QWidget* parent = nullptr);

    void setRunning(bool running);
    bool isRunning() const { return running_; }
    void setProminent(bool prominent);
    bool isProminent() const { return prominent_; }

    const QString& label() const { return label_; }
    // `runningLabel` while running when given, else `label`.
    QString shownLabel() const;
    // 0 at rest … 1 running, as drawn now.
    double morph() const;
    Spinner* spinner() const { return spinner_; }
    // The capsule's fill and the content's colour.
    QColor capsuleColor() const;
    QColor contentColor() const;

    static constexpr double kPaddingX = 8;
    static constexpr double kPaddingY = 4;
    static constexpr double kSpacing = 4;
    static constexpr double kQuietFill = 0.12;

    QSize sizeHint() const override;

private:
    friend class MorphFace;
    QFont labelFont() const;
    qreal symbolSide() const;
    qreal widthFor(bool running) const;
    void refreshText();

    QString label_;
    std::optional<QString> runningLabel_;
    std::string icon_;
    Color tint_;
    bool prominent_;
    bool running_ = false;
    MotionScope* morph_;
    Spinner* spinner_ = nullptr;
};

}  // namespace vantry
