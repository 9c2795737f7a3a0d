#pragma once

#include "app/OnboardingModel.h"
#include "app/views/OnboardingPageView.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/CardSurface.h"

#include <QPointer>

class QHBoxLayout;

namespace vantry {

class PillButton;
class MotionScope;
class QuietTextButton;
class VantryModel;

// The row of step dots under the pages: one 7-pixel dot per page, 7 apart,
// the current one "brand-2", the colours moving to a new step with a
// 0.25 s spring (at once under Reduce Motion). One element: "Step n of m".
class OnboardingStepDots : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    OnboardingStepDots(int count, QWidget* parent = nullptr);
    void setIndex(int index);
    int index() const { return index_; }
    // The colour change to the current step, 0 to 1.
    MotionScope& stepMotion() const { return *step_; }
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int index_ = 0;
    int from_ = 0;
    MotionScope* step_;
};

// The first run, as the main window's 560 × 600 sheet: the pages of the
// onboarding sequence one at a time (a page comes in from the trailing
// edge with a fade; a plain fade under Reduce Motion), the step dots, and
// the page's buttons: a quiet secondary and the filled primary, which Return
// presses. Asking for a permission goes to the permissions service and moves
// on at once; its answer shows when the permissions state records it.
// "Skip", the last "Get started" and any other way the sheet goes end
// onboarding through the app shell. The left and right arrows step back and
// forward without acting. Reads `services` from the environment.
class DesktopOnboardingView : public CardSurface {
    Q_OBJECT
public:
    // `pages`: the flow shown, the pages this computer has by default.
    explicit DesktopOnboardingView(VantryModel& model, QWidget* parent = nullptr,
                                   std::vector<OnboardingPage> pages = OnboardingPage::sequence());

    static constexpr int kWidth = 560;
    static constexpr int kHeight = 600;

    int index() const { return index_; }
    const OnboardingPage& page() const;
    // Every permission with its recorded status (not decided when none).
    OnboardingFacts facts() const;
    OnboardingPageView* pageView() const { return pageView_; }
    PillButton* primaryButton() const { return primary_; }
    QuietTextButton* secondaryButton() const { return secondary_; }
    OnboardingStepDots* dots() const { return dots_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }
    QSize minimumSizeHint() const override { return {kWidth, kHeight}; }

    void perform(const OnboardingIntent& intent);
    void advance();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the page before or after for the left or right arrow; false when
    // there is none (the key goes on).
    bool stepByArrow(int key);
    void showPage(int index);
    void refreshButtons();
    void refreshFacts();
    void complete();

    VantryModel& model_;
    std::vector<OnboardingPage> pages_;
    int index_ = 0;
    QWidget* pageArea_;
    QPointer<OnboardingPageView> pageView_;
    OnboardingStepDots* dots_;
    QHBoxLayout* buttons_;
    QuietTextButton* secondary_ = nullptr;
    PillButton* primary_ = nullptr;
};

}  // namespace vantry
