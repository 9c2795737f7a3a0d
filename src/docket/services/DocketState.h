#pragma once

#include "base/Dates.h"
#include "docket/DocketDwell.h"
#include "docket/DocketReadings.h"
#include "platform/PreferenceDomain.h"
#include "platform/ProcessControl.h"

#include "base/services/FactReading.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the attention digest keeps between refreshes, shared by every surface
// that shows it: the dwell of urgent tasks, the remembered order, the receipt
// of the last verb, what the user set aside for now and what was muted for
// good ("vantry.docket.muted" in the app's defaults, an array of strings),
// and the digest as last assembled. Main thread only. Setters notify only on
// a change; skip, mute, unmuteAll, unskipAll and forget notify every time.
class DocketState : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kMutedKey = "vantry.docket.muted";
    static constexpr double kReceiptSeconds = 2.8;

    // A quit or close under way: the receipt waits until these processes ended.
    struct Ending {
        std::string name;
        std::vector<ProcessToken> processes;
        bool closing = false;  // "Closing …" rather than "Quitting …"
        Date startedAt{};
        friend bool operator==(const Ending&, const Ending&) = default;
    };

    // The mutes are read from `defaults` (the app's own when none); a value
    // that is not an array of strings reads as no mutes.
    explicit DocketState(QObject* parent = nullptr, std::shared_ptr<PreferenceDomain> defaults = nullptr);

    const std::vector<std::string>& frozen() const { return frozen_; }
    void setFrozen(std::vector<std::string> frozen);
    const std::set<std::string>& settled() const { return settled_; }
    const std::optional<Date>& actedAt() const { return actedAt_; }
    void setActedAt(std::optional<Date> at);
    const std::optional<std::string>& receiptFor() const { return receiptFor_; }
    void setReceiptFor(std::optional<std::string> id);
    const std::set<std::string>& skipped() const { return skipped_; }
    const std::set<std::string>& muted() const { return muted_; }
    const std::optional<DocketReview>& opensReview() const { return opensReview_; }
    void setOpensReview(std::optional<DocketReview> review);
    const DocketDwell& dwell() const { return dwell_; }

    // The dwell of the urgent ids present now, the remembered order of the
    // other tasks, and a receipt 2.8 s old or more cleared.
    void observe(const std::set<std::string>& urgentIDs, const std::vector<DocketTask>& tasks, Date now);
    void skip(const std::string& id);
    void mute(const std::string& key);
    void unmuteAll();
    void unskipAll();
    // Drops the id's dwell, so an urgent task just acted on hides at once.
    void forget(const std::string& id);
    void clearReceipt() { setReceiptFor(std::nullopt); }
    // The receipt of a task: acted now, shown for this task, its dwell forgotten.
    void recordReceipt(const std::string& id, Date now);

    // Quits and closes waiting for their processes to end, by task id.
    const std::map<std::string, Ending>& endings() const { return endings_; }
    void setEnding(const std::string& id, Ending ending);
    void dropEnding(const std::string& id);

    // The marks the assembly reads.
    DocketMarks marks() const { return {muted_, skipped_, settled_, frozen_}; }

    // The digest as last assembled (`docketChanged`).
    const Docket& docket() const { return docket_; }
    void setDocket(Docket docket);
    // How many things need the user now, the digest's tasks: collecting until
    // every reading the digest stands on has answered, then nothing (every
    // surface may say "Nothing needs you") or their count. The verdict, its sheet, the popover's band
    // and its all-clear card read this one count.
    const FactReading<int>& needsYou() const { return needsYou_; }

signals:
    void frozenChanged();
    void settledChanged();
    void receiptChanged();
    void skippedChanged();
    void mutedChanged();
    void reviewChanged();
    void endingsChanged();
    void docketChanged();

private:
    void saveMutes();

    std::shared_ptr<PreferenceDomain> defaults_;
    std::vector<std::string> frozen_;
    std::set<std::string> settled_;
    std::optional<Date> actedAt_;
    std::optional<std::string> receiptFor_;
    std::set<std::string> skipped_;
    std::set<std::string> muted_;
    std::optional<DocketReview> opensReview_;
    DocketDwell dwell_;
    std::map<std::string, Ending> endings_;
    Docket docket_;
    FactReading<int> needsYou_{ReadingUnit::count};
};

}  // namespace vantry
