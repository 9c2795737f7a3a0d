#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "apps/NotchLeftoversMove.h"
#include "base/SchedulerTimers.h"
#include "notch/NotchAnchor.h"
#include "notch/NotchAnnouncement.h"
#include "notch/NotchSilence.h"
#include "notch/services/NotchPanelWindowing.h"
#include "platform/Log.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class SettingsState;

// What the panel controller is made from.
struct NotchPanelParts {
    SettingsState* settings = nullptr;  // required; outlives the controller
    // The status item's popover is open.
    std::function<bool()> popoverVisible;
    // Opens the uninstall review over these departed apps.
    std::function<void(const std::vector<std::string>& subjectIDs)> act;
    std::function<void()> openFullDiskAccess;
    // The reader waved an offer about these departed apps away: an answer.
    std::function<void(const std::vector<std::string>& subjectIDs)> wavedAway;
    NotchLeftoversMoving moveLeftovers;
    // None: there is never a screen to hang the panel from.
    std::shared_ptr<NotchPanelWindowing> window;
    // The event loop's when left empty.
    std::shared_ptr<SchedulerTimers> timers;
    // Reads Do Not Disturb off the main thread and answers on it (nothing:
    // unknown). Left empty, the answer is unknown at once.
    std::function<void(std::function<void(std::optional<bool>)>)> readFocus;
    // The in-app language override, read when a root is built.
    std::function<std::string()> language;
};

// Owns the leftovers panel at the top of the screen: shows one announcement
// at a time (in place when a panel is up), grows to the height its view
// asks for (held back while the pointer is inside), takes a looking panel
// down after 30 s alone, and withdraws it when the reader acts, the screens,
// the desktop or the session change, or the announcers take back what it
// said. Before it speaks it weighs whether it may (Do Not Disturb raced
// against 3 s, then the reasons to stay silent); every step that may put
// something up takes a new generation, so only the latest weighing shows.
// The first member of the leftovers announcers; what it is given is judged
// already as the Leftovers page offers it (LeftoversPageOffers). Main thread.
class NotchPanelController : public QObject, public LeftoversAnnouncing {
    Q_OBJECT
public:
    static constexpr double kWidth = NotchAnchor::kPanelWidth;
    static constexpr double kDwellSeconds = 30;
    static constexpr double kRetreatSeconds = 1.2;
    static constexpr double kFocusSeconds = 3;
    // A move whose receipt has not come by then is given up on.
    static constexpr double kMoveSeconds = 120;

    explicit NotchPanelController(NotchPanelParts parts, QObject* parent = nullptr);
    ~NotchPanelController() override;

    // LeftoversAnnouncing: `shown` is true when the panel took it.
    void announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) override;
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) override;
    void withdraw(const std::set<std::string>& subjectIDs) override;

    // From the apps service's survey: it looks at these apps, or it ended
    // with nothing to say.
    void look(const std::vector<LeftoversSubject>& subjects);
    void lookEnded();

    // The view's reports.
    void perform(const NotchOutcome& outcome);
    void commit(const NotchLeftoversCommit& commit);
    void heightChanged(double height);
    void pointerChanged(bool inside);
    void retractFinished();

    void show(const NotchAnnouncement& announcement);
    void retract();
    void takeDown();

    // The environment changed under the panel (sleep, screens asleep,
    // session, desktop): withdraws it.
    void withdrawOnEnvironment();
    void screensReconfigured();

    const std::optional<NotchAnnouncement>& announcement() const { return announcement_; }
    const std::optional<NotchAnnouncement>& considering() const { return considering_; }
    const std::optional<NotchAnchor>& anchor() const { return anchor_; }
    const std::optional<NotchLeftoversReceipt>& report() const { return report_; }
    bool panelOpen() const { return panel_; }
    bool retracting() const { return retracting_; }
    bool pointerInside() const { return pointerInside_; }
    bool watching() const { return watching_; }
    double reservedHeight() const { return reservedHeight_; }
    std::optional<double> heldBackHeight() const { return heldBackHeight_; }
    long considered() const { return considered_; }
    bool dwellArmed() const { return dismissal_ != 0; }
    bool moveInFlight() const { return moveTimeout_ != 0; }

    NotchPanelRoot makeRoot(const NotchAnnouncement& announcement, const NotchAnchor& anchor) const;

private:
    void considerOffer(const LeftoversOffer& offer, std::function<void(bool)> shown);
    void consider(const NotchAnnouncement& announcement, std::function<void(bool)> shown);
    void weighUp(long generation, const NotchAnnouncement& announcement, std::optional<NotchReading> reading,
                 const std::function<void(bool)>& shown);
    NotchFacts facts(const std::optional<NotchReading>& reading);
    void receiptArrived(long generation, const NotchLeftoversReceipt& receipt);
    void showReceipt(const NotchLeftoversReceipt& receipt);
    std::optional<NotchAnchor> anchorForScreen();
    void armDwell();
    void startWatching();
    void stopWatching();
    void cancel(SchedulerTimers::Handle& handle);
    void dropConsideration();
    void takeDownLooking();
    void log(const std::string& line) const;

    NotchPanelParts parts_;
    Log log_{"com.dunmarrow.vantry", "notch"};
    bool panel_ = false;
    std::optional<NotchAnnouncement> announcement_;
    std::optional<NotchAnchor> anchor_;
    double reservedHeight_ = 0;
    std::optional<double> heldBackHeight_;
    bool pointerInside_ = false;
    SchedulerTimers::Handle dismissal_ = 0;
    SchedulerTimers::Handle retreat_ = 0;
    SchedulerTimers::Handle moveTimeout_ = 0;
    std::optional<NotchLeftoversReceipt> report_;
    bool retracting_ = false;
    bool watching_ = false;
    long considered_ = 0;
    std::optional<NotchAnnouncement> considering_;
};

}  // namespace vantry
