#pragma once

#include "model/AwakeConfig.h"
#include "model/SettingsPersistence.h"

#include <QObject>

namespace vantry {

// The quick tools' stored order and presentation choices, and what the live
// tools are doing now: Keep Awake, presentation mode, the microphone mute
// and Finder's hidden files. Main thread only; a write notifies only on a
// change, except the presentation options, which the presentation card
// changes in place and which always notify.
class QuickToolsState : public QObject {
    Q_OBJECT
public:
    explicit QuickToolsState(QObject* parent = nullptr);

    const QuickToolsValues& values() const { return values_; }
    void setValues(const QuickToolsValues& values);

    // The options of presentation mode, changed in place (notifies `changed`).
    void setPresentationConfig(const PresentationConfig& config);
    void setFocusShortcutName(std::string name);

    bool awakeEnabled() const { return awakeEnabled_; }
    void setAwakeEnabled(bool enabled);
    const AwakeConfig& awakeConfig() const { return awakeConfig_; }
    void setAwakeConfig(const AwakeConfig& config);

    // Written by the quick tools service only (liveChanged).
    bool presentationActive() const { return presentationActive_; }
    void setPresentationActive(bool active);
    bool micMuted() const { return micMuted_; }
    void setMicMuted(bool muted);
    bool hiddenFilesShown() const { return hiddenFilesShown_; }
    void setHiddenFilesShown(bool shown);

signals:
    void changed();
    void awakeChanged();
    void liveChanged();

private:
    QuickToolsValues values_;
    bool awakeEnabled_ = false;
    AwakeConfig awakeConfig_;
    bool presentationActive_ = false;
    bool micMuted_ = false;
    bool hiddenFilesShown_ = false;
};

}  // namespace vantry
