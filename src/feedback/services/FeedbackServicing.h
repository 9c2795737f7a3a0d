#pragma once

#include "feedback/FeedbackFact.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the feedback sheet, its pages and the overlay ask of the feedback
// service. Main thread only.
class FeedbackServicing {
public:
    virtual ~FeedbackServicing() = default;

    // Prepares the state (fresh after a delivered message, notices cleared,
    // the environment read again, the crash search started) and shows the sheet.
    virtual void open() = 0;
    // Checks the draft and starts one send; ignored unless composing.
    virtual void send() = 0;
    virtual void openMailDraft() = 0;
    virtual void copyMessage() = 0;
    // Writes the message and what gets sent as plain text; false when the
    // draft cannot be sent or the file could not be written.
    virtual bool saveReport(const std::string& path) = 0;
    virtual std::vector<FeedbackFact> facts() = 0;
    virtual std::optional<std::string> crashTranscript() = 0;
    virtual void setIncludeDiagnostics(bool on) = 0;
    virtual void setIncludeCrashReport(bool on) = 0;
    virtual void showDetails() = 0;
    virtual void showCompose() = 0;
    virtual void close() = 0;

    // Whether this build can send at all, and the address users may write to.
    virtual bool sendingConfigured() const = 0;
    virtual std::optional<std::string> supportAddress() const = 0;
};

}  // namespace vantry
