#pragma once

#include "quicktools/services/QuickToolsServicing.h"

#include <string>
#include <vector>

namespace vantry::test {

// A quick tools service that records each call by name ("setKeepAwake(true)",
// "flushDNS", …) and does nothing else; fakes that also act override the call.
class RecordingQuickTools : public QuickToolsServicing {
public:
    std::vector<std::string> calls;

    void setKeepAwake(bool on) override { record("setKeepAwake", on); }
    void flushDNS() override { calls.emplace_back("flushDNS"); }
    void copyLocalIP() override { calls.emplace_back("copyLocalIP"); }
    void copyComputerName() override { calls.emplace_back("copyComputerName"); }
    void copyPublicIP() override { calls.emplace_back("copyPublicIP"); }
    void stripClipboard() override { calls.emplace_back("stripClipboard"); }
    void toggleHiddenFiles() override { calls.emplace_back("toggleHiddenFiles"); }
    void setMicMuted(bool mute) override { record("setMicMuted", mute); }
    void setPresentationMode(bool on) override { record("setPresentationMode", on); }
    void refreshSwitchStates() override { calls.emplace_back("refreshSwitchStates"); }

private:
    void record(const char* name, bool value) {
        calls.push_back(std::string(name) + (value ? "(true)" : "(false)"));
    }
};

}  // namespace vantry::test
