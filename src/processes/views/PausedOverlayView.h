#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

class VantryButton;
class KitText;

// What one panel of the paused-app overlay shows: laid over a window, the
// window dimmed (black at 34 %) under a card; alone, the card 340 wide. The
// card shows the paused app's icon (when it has one) beside this app's icon
// with a pause badge, "Paused by Vantry", a sentence naming the app, and a
// white "Resume" capsule that calls `onResume` (it hides nothing itself).
class PausedOverlayView : public QWidget {
    Q_OBJECT
public:
    PausedOverlayView(QString appName, std::optional<QIcon> appIcon, bool coversWindow, std::function<void()> onResume,
                      QWidget* parent = nullptr);

    bool coversWindow() const { return coversWindow_; }
    QWidget* card() const { return card_; }
    KitText* explanation() const { return explanation_; }
    VantryButton* resumeButton() const { return resume_; }

    static constexpr int kCardWidth = 340;
    static constexpr double kDim = 0.34;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool coversWindow_;
    QWidget* card_;
    KitText* explanation_;
    VantryButton* resume_;
};

}  // namespace vantry
