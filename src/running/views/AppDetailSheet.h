#pragma once

#include "processes/AppUsageGathering.h"
#include "running/AppDetailContent.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace vantry {

class DetailSheetAction;
class ProcessState;

// The detail sheet of one running app, read from the process state's latest
// scan and paused set and rebuilt on each change of either: the icon (grey
// while paused), the name and headline, "Right now" (memory, processor,
// helpers, last use, with their gauges), "What you can do" (Resume or Pause
// with a press, Quit held to confirm; each outcome written before the
// press), "About this app", where the numbers come from and "See everything
// running". An app no process belongs to any more shows only "This app is
// not running any more." Actions name the processes by the identities of the
// scan shown and go to the process service of the environment (nothing
// without one); the sheet never waits for them.
class AppDetailSheet : public QWidget {
    Q_OBJECT
public:
    AppDetailSheet(std::string bundlePath, ProcessState& process, std::function<void()> seeEverything,
                   ProcessAppLookup desktopApp = {}, QWidget* parent = nullptr);

    const std::string& bundlePath() const { return bundlePath_; }
    const std::optional<AppReading>& reading() const { return reading_; }
    const std::optional<AppDetailContent>& content() const { return content_; }
    QList<DetailSheetAction*> actions() const { return actions_; }
    // Carries out one action on the reading shown.
    void perform(AppDetailContent::Action::Kind kind);
    // Reads the state again and rebuilds (done on every change it follows).
    void refresh();

private:
    void rebuild();

    std::string bundlePath_;
    ProcessState& process_;
    std::function<void()> seeEverything_;
    ProcessAppLookup desktopApp_;
    std::optional<AppReading> reading_;
    std::optional<AppDetailContent> content_;
    std::string shownName_;  // the app's name while it ran, to name it once it left
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    QList<DetailSheetAction*> actions_;
};

}  // namespace vantry
