#pragma once

namespace vantry {

// What views ask of the quick tools service. Every operation returns at once;
// those that finish later tell their result through QuickToolsState and one
// toast. None throws or returns an error.
class QuickToolsServicing {
public:
    virtual ~QuickToolsServicing() = default;
    // Ends any running Keep Awake; when on, starts it again for the stored
    // choice (QuickToolsState::awakeConfig).
    virtual void setKeepAwake(bool on) = 0;
    virtual void flushDNS() = 0;
    virtual void copyLocalIP() = 0;
    virtual void copyComputerName() = 0;
    virtual void copyPublicIP() = 0;
    // Replaces the clipboard's text with a leaner plain-text version.
    virtual void stripClipboard() = 0;
    // Shows or hides hidden files, the opposite of hiddenFilesShown.
    virtual void toggleHiddenFiles() = 0;
    virtual void setMicMuted(bool mute) = 0;
    virtual void setPresentationMode(bool on) = 0;
    // Reads the hidden-files preference and the input volume back into the state.
    virtual void refreshSwitchStates() = 0;
};

}  // namespace vantry
