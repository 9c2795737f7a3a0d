#pragma once

#include "model/AwakeConfig.h"
#include "model/SettingsPersistence.h"

#include "base/Dates.h"

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The quick tools' stored order and presentation choices, and what the live
// tools are doing now: Keep Awake, presentation mode, the microphone mute
// and the file manager's hidden files. Each field is observed on its own
// (`fieldChanged`); a write notifies only on a change, except the
// presentation options, which the presentation card changes in place and
// which always notify. Main thread only.
class QuickToolsState : public QObject {
    Q_OBJECT
public:
    enum class Field {
        order,
        presentationActive,
        presentationConfig,
        focusShortcutName,
        micMuted,
        hiddenFilesShown,
        awakeEnabled,
        awakeConfig,
        awakeUntil,
        awakeScreenAvailable,
        absentTools,
        unavailableTools,
        waitingTools,
    };
    Q_ENUM(Field)

    explicit QuickToolsState(QObject* parent = nullptr);

    // The stored order less the absent tools; every place that lists the
    // tools (the popover's rail, the Tools page, the arranger) shows these.
    std::vector<QuickToolID> shownTools() const;
    // The tools the arranger shows in the popover group: the shown tools
    // when 8 or fewer, else their first 7; and those behind its More tile.
    std::vector<QuickToolID> popoverTools() const;
    std::vector<QuickToolID> moreTools() const;

    // The tools whose program or desktop key this computer lacks, in the
    // default order; the quick tools service writes it (notifies `changed`).
    const std::vector<QuickToolID>& absentTools() const { return absentTools_; }
    bool isAbsent(QuickToolID tool) const;
    void setAbsentTools(std::vector<QuickToolID> tools);

    // The tools that stay where they are but cannot act here, each with the
    // reason its control says ("Muting needs pactl, which is not
    // installed"); the quick tools service writes it (notifies `changed`).
    const std::map<QuickToolID, std::string>& unavailableTools() const { return unavailable_; }
    std::optional<std::string> unavailableReason(QuickToolID tool) const;
    void setUnavailable(QuickToolID tool, std::optional<std::string> reason);

    // The tools whose act has run a tool past a few seconds, each with what
    // its control says it waits for ("Waiting for pactl to mute the
    // microphone…"); the quick tools service writes it (notifies `changed`).
    std::optional<std::string> waitingWords(QuickToolID tool) const;
    void setWaiting(QuickToolID tool, std::optional<std::string> words);

    const QuickToolsValues& values() const { return values_; }
    void setValues(const QuickToolsValues& values);

    // The options of presentation mode, changed in place (notifies `changed`).
    void setPresentationConfig(const PresentationConfig& config);
    void setFocusShortcutName(std::string name);

    bool awakeEnabled() const { return awakeEnabled_; }
    void setAwakeEnabled(bool enabled);
    const AwakeConfig& awakeConfig() const { return awakeConfig_; }
    void setAwakeConfig(const AwakeConfig& config);
    // When a timed Keep Awake ends.
    const std::optional<Date>& awakeUntil() const { return awakeUntil_; }
    void setAwakeUntil(std::optional<Date> until);
    // Whether Keep Awake can keep the screen on too (the desktop portal is
    // there); the quick tools service writes it.
    bool awakeScreenAvailable() const { return awakeScreenAvailable_; }
    void setAwakeScreenAvailable(bool available);

    // Written by the quick tools service only (liveChanged).
    bool presentationActive() const { return presentationActive_; }
    void setPresentationActive(bool active);
    bool micMuted() const { return micMuted_; }
    void setMicMuted(bool muted);
    bool hiddenFilesShown() const { return hiddenFilesShown_; }
    void setHiddenFilesShown(bool shown);

signals:
    void fieldChanged(vantry::QuickToolsState::Field field);
    void changed();
    void awakeChanged();
    void liveChanged();

private:
    QuickToolsValues values_;
    bool awakeEnabled_ = false;
    AwakeConfig awakeConfig_;
    std::optional<Date> awakeUntil_;
    bool awakeScreenAvailable_ = true;
    bool presentationActive_ = false;
    bool micMuted_ = false;
    bool hiddenFilesShown_ = false;
    std::vector<QuickToolID> absentTools_;
    std::map<QuickToolID, std::string> unavailable_;
    std::map<QuickToolID, std::string> waiting_;
};

}  // namespace vantry
