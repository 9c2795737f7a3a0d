#pragma once

#include "feedback/FeedbackCrashReport.h"
#include "feedback/FeedbackFact.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the user is composing: the texts as typed, untrimmed.
struct FeedbackDraft {
    std::string message;
    std::string replyTo;
    bool includeDiagnostics = true;
    bool includeCrashReport = false;

    friend bool operator==(const FeedbackDraft&, const FeedbackDraft&) = default;
};

// Which app and system a message comes from.
struct FeedbackEnvironment {
    std::string appVersion;
    std::string appBuild;      // "—" when unknown
    std::string osVersion;     // the distribution's name and version
    std::string architecture;  // "x86-64", "ARM64", or the kernel's machine name

    // "Vantry 1.2 (45) · Debian GNU/Linux 12 (bookworm) · x86-64". Not localized.
    std::string summaryLine() const;

    friend bool operator==(const FeedbackEnvironment&, const FeedbackEnvironment&) = default;
};

// The optional summary of this computer.
struct FeedbackDiagnostics {
    std::string modelIdentifier = "unknown";
    std::int64_t memoryGB = 0;     // gigabytes of 10^9 bytes, rounded
    std::int64_t diskFreeGB = 0;   // decimal gigabytes, rounded; 0 when unknown
    std::int64_t diskTotalGB = 0;  // decimal gigabytes, rounded; 0 when unknown
    std::vector<std::string> grantedPermissions;  // raw permission ids, catalogue order

    // "Computer model", "Memory", "Free space", "Permissions".
    std::vector<FeedbackFact> facts() const;
    // The ids joined by ", ", or "None".
    std::string permissionsText() const;
    // "<label>: <value>" per fact.
    std::vector<std::string> factLines() const;

    friend bool operator==(const FeedbackDiagnostics&, const FeedbackDiagnostics&) = default;
};

// One message as it goes to the relay. Its JSON (sorted keys, compact,
// absent values left out) is the relay's wire format.
struct FeedbackSubmission {
    std::string message;                 // trimmed
    std::optional<std::string> replyTo;  // trimmed; none when empty
    FeedbackEnvironment environment;
    std::optional<FeedbackDiagnostics> diagnostics;
    std::optional<FeedbackCrashReport> crash;

    // The draft as it would be sent, or none when the draft rule finds a
    // problem. Diagnostics and the crash report come along only when the
    // draft includes them and they are there.
    static std::optional<FeedbackSubmission> build(const FeedbackDraft& draft, const FeedbackEnvironment& environment,
                                                   const std::optional<FeedbackDiagnostics>& diagnostics,
                                                   const std::optional<FeedbackCrashReport>& crash);

    // The body of the mail draft and of a copied message: the message, "—",
    // the summary line, then the optional lines.
    std::string plainText() const;
    // "mailto:<address>?subject=…&body=…", or none when no address is given
    // or it could not stand in such an address.
    std::optional<std::string> mailDraftURL(const std::string& address) const;

    // The relay's document: one compact UTF-8 object, keys sorted.
    std::string json() const;
    static std::optional<FeedbackSubmission> fromJson(const std::string& text);

    friend bool operator==(const FeedbackSubmission&, const FeedbackSubmission&) = default;
};

// Every byte outside A–Z a–z 0–9 - . _ ~ as %XX (upper-case hex).
std::string percentEncoded(const std::string& text);

}  // namespace vantry
