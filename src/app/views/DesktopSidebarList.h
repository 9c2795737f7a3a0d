#pragma once

#include "model/DesktopSection.h"
#include "app/SidebarBadge.h"
#include "ui/views/FollowsEnvironment.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

class QScrollArea;

namespace vantry {

class KitText;
class QuickToolsState;
class SidebarRow;
class VantryModel;

// The first column of the main window: the pages of the sidebar's groups
// for the enabled feature flags (the first group without a heading),
// rebuilt when the flags change; the row of the page shown is selected, and
// a click on a row navigates the model there (the page shown already: no
// history entry). Rows carry live badges recomputed from the states they
// read. At the foot, outside the scrolling list, Feedback and Settings; a
// hairline sets them apart while rows run on under them (a window too short
// for the whole list), and the row of the page shown is scrolled into view.
// By the keyboard the list is one stop: Tab reaches the item that had the
// focus last (else the row of the page shown) and leaves the list at once;
// Up and Down (Home and End) move through the rows and on to the two
// buttons; Return or Space on a row opens its page.
// Reads `services` from the environment for the clean badge and the two
// buttons; without it those do nothing. Main thread only.
class DesktopSidebarList : public FollowsEnvironment<QWidget> {
    Q_OBJECT
public:
    explicit DesktopSidebarList(VantryModel& model, QWidget* parent = nullptr);

    // What the list shows now, in order.
    std::vector<DesktopSection> shownSections() const;
    // The headings of the blocks, in order ("" for the first group).
    QStringList blockHeadings() const;
    SidebarRow* row(DesktopSection section) const;
    // The badge a page has now.
    SidebarBadge badge(DesktopSection section) const;

    QAbstractButton* feedbackButton() const { return feedback_; }
    QAbstractButton* settingsButton() const { return settings_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The rule over the foot: shown while rows run on under it.
    QWidget* footRule() const { return footRule_; }

    // The quick tools switched on now (Keep Awake, microphone, presentation,
    // hidden files).
    static std::size_t activeQuickTools(const QuickToolsState& state);

    static constexpr int kMinimumWidth = 200;
    static constexpr int kIdealWidth = 220;
    static constexpr int kMaximumWidth = 280;

    QSize sizeHint() const override;

    // The items the arrows move through, in order: the rows, then the buttons.
    std::vector<QWidget*> keyboardItems() const;
    // The one item Tab stops at.
    QWidget* tabItem() const { return tabItem_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void refreshBadges();

private:
    // Follows the clean service of the environment, when there is one.
    void watchServices() override;
    void rebuild();
    void refreshSelection();
    SidebarBadgeInputs badgeInputs() const;
    QAbstractButton* footerButton(QVBoxLayout* column, const QString& title, const char* icon, const QString& help);

    VantryModel& model_;
    void followScroll();
    // Scrolls the row of the page shown into view, whole.
    void showCurrentRow();
    // Makes `item` the list's one Tab stop.
    void setTabItem(QWidget* item);
    void takeKeys(QWidget* item);

    QScrollArea* scroll_ = nullptr;
    QWidget* footRule_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::map<DesktopSection, SidebarRow*> rowFor_;
    std::vector<KitText*> headings_;
    QAbstractButton* feedback_ = nullptr;
    QAbstractButton* settings_ = nullptr;
    QPointer<QObject> cleanSource_;
    QPointer<QWidget> tabItem_;
};

}  // namespace vantry
