#pragma once

#include <QWidget>

class QAbstractButton;

namespace vantry {

class CardSurface;
class KitText;
class VantryModel;

// The card that floats once at the foot of the main window after
// onboarding: how much space this computer holds that can be cleared, with
// "Not now" and "Show me" (which opens the disk page). It shows while the
// model raises it, onboarding is done and at least 1 GB is clearable;
// either button lowers it for good. It rises from the bottom edge with a
// fade (a fade alone under Reduce Motion), 20 pixels above the bottom,
// centred and at most 560 wide. Main thread only.
class FirstClearOverlay : public QWidget {
    Q_OBJECT
public:
    FirstClearOverlay(VantryModel& model, QWidget* parent);

    static bool isShown(bool raised, bool needsOnboarding, double cleanableGB);
    // "There's N GB on this computer you can clear".
    static QString headline(double cleanableGB);
    static QString detailText();

    // Whether the card should show now.
    bool shouldShow() const { return wanted(model_); }
    static bool wanted(const VantryModel& model);
    // Lays the card out at the foot of the host's rectangle.
    void place(const QRect& host);

    KitText* headlineText() const { return headline_; }
    KitText* detail() const { return detail_; }
    QAbstractButton* notNowButton() const { return notNow_; }
    QAbstractButton* showMeButton() const { return showMe_; }
    CardSurface* card() const { return card_; }

    static constexpr int kMaximumWidth = 560;
    static constexpr int kBottomInset = 20;
    static constexpr int kPadding = 14;
    static constexpr double kCornerRadius = 30;

signals:
    void visibilityChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    int shadowReach() const;

    VantryModel& model_;
    CardSurface* card_;
    KitText* headline_;
    KitText* detail_;
    QAbstractButton* notNow_;
    QAbstractButton* showMe_;
    bool showing_ = false;
};

}  // namespace vantry
