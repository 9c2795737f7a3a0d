#pragma once

#include "clean/CleanScanProgress.h"
#include "ui/views/LookStage.h"

#include <QWidget>

#include <functional>

class QProgressBar;
class QAbstractButton;

namespace vantry {

class KitText;

// The Clean page before a look and while one runs: the shared scan stage
// with files orbiting the drive. Launch: "Look Around", its reassurance and,
// while Full Disk Access is missing, the access banner above the button.
// Working: what has been found so far, where the look reads, files read,
// time left and Stop. It only calls `start` and `stop`; the page moves it
// on when the clean service reports.
class CleanLookStage : public LookStageOf<CleanScanProgress> {
    Q_OBJECT
public:
    // `banner` makes the access banner (the page's; none offers none).
    CleanLookStage(State state, std::function<void()> start, std::function<void()> stop,
                   std::function<QWidget*()> banner = {}, QWidget* parent = nullptr);

private:
    void artworkLooking(bool looking) override;
};

// A small card while a clean runs: the title (17 semibold), a progress bar
// of `fraction`, the detail (when not empty) and, when a stop is given, a
// "Stop" button with its tooltip; padded 14, at most 880 wide, on the card
// surface of radius 12.
class CleanProgressCard : public QWidget {
    Q_OBJECT
public:
    CleanProgressCard(const QString& title, const QString& detail, double fraction, std::function<void()> stop,
                      QWidget* parent = nullptr);

    void update(const QString& title, const QString& detail, double fraction);
    KitText* title() const { return title_; }
    KitText* detail() const { return detail_; }
    QProgressBar* bar() const { return bar_; }
    QAbstractButton* stopButton() const { return stop_; }

    static constexpr int kMaximumWidth = 880;

private:
    KitText* title_;
    QProgressBar* bar_;
    KitText* detail_;
    QAbstractButton* stop_ = nullptr;
};

}  // namespace vantry
