#pragma once

#include "app/OnboardingModel.h"

#include <QWidget>

class QVBoxLayout;

namespace vantry {

class KitText;

// One page of the first run, drawn from the page and the permission facts
// alone (no buttons: the flow draws them). The welcome: the app's icon over
// its name and one sentence. A permission page: its title and why (or "You've
// already turned this on…"), then the settings list where its switch lives,
// a tile of its symbol, or, once on, its icon with a green check. The ready
// page: "Vantry is ready" and what was set up, each row "On" or "Not set
// up", with a footnote while any is not, and each step this computer has no
// use for as "Not needed here" with why.
class OnboardingPageView : public QWidget {
    Q_OBJECT
public:
    // The side of a message page's mark (the welcome page's app icon).
    static constexpr int kMessageMarkSide = 84;

    // `pages` is the flow the ready page sums up.
    OnboardingPageView(OnboardingPage page, OnboardingFacts facts, QWidget* parent = nullptr,
                       std::vector<OnboardingPage> pages = OnboardingPage::sequence());

    const OnboardingPage& page() const { return page_; }
    // Draws the page again from new facts.
    void setFacts(OnboardingFacts facts);

    // What the page shows, for checks: its title and body, whether the
    // already-on card, a settings depiction or a symbol tile illustrates it,
    // and the ready page's rows and footnote.
    KitText* title() const { return title_; }
    KitText* body() const { return body_; }
    QWidget* alreadyOnCard() const { return alreadyOn_; }
    QWidget* depiction() const { return depiction_; }
    QWidget* symbolTile() const { return symbolTile_; }
    // "<title>: On", "<title>: Not set up" or "<title>: Not needed here", in order.
    QStringList summaryRows() const;
    int summarySeparators() const;
    KitText* footnote() const { return footnote_; }

private:
    void build();
    void buildMessage();
    void buildPermission();
    void buildReady();
    QWidget* header(const QString& title, const QString& body);

    OnboardingPage page_;
    std::vector<OnboardingPage> pages_;
    OnboardingFacts facts_;
    QVBoxLayout* column_;
    KitText* title_ = nullptr;
    KitText* body_ = nullptr;
    QWidget* alreadyOn_ = nullptr;
    QWidget* depiction_ = nullptr;
    QWidget* symbolTile_ = nullptr;
    QWidget* rows_ = nullptr;
    KitText* footnote_ = nullptr;
};

}  // namespace vantry
