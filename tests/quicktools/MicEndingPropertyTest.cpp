// The microphone switch over generated endings of its three pactl runs (read
// the volume, set it, read it back): the volume read back decides, the
// outcome is the one the ending that explains it gives, the sentence names
// only what ran, and nothing pactl printed is part of it.
#include "base/Text.h"
#include "quicktools/QuickToolOutcomes.h"
#include "quicktools/services/QuickToolsService.h"
#include "support/Generators.h"

#include <gtest/gtest.h>

#include <mutex>

namespace vantry {
namespace micEndingPropertyTest {

using test::ToolEnding;
using Kind = ToolEnding::Kind;

// pactl's two reads answer in turn; its set answers once.
class Pactl final : public CommandRunner {
public:
    Pactl(ToolEnding read, ToolEnding set, ToolEnding readBack)
        : read_(std::move(read)), set_(std::move(set)), readBack_(std::move(readBack)) {}
    ShellResult run(const std::string&, const std::vector<std::string>& arguments, std::optional<double>) override {
        std::lock_guard lock(mutex_);
        if (arguments.front() == "set-source-volume") {
            setRan = true;
            return set_.asShellResult();
        }
        const ToolEnding& ending = reads_++ == 0 ? read_ : readBack_;
        ShellResult said = ending.asShellResult();
        if (said.succeeded()) said.out = reads_ == 1 ? "Volume: front-left: 32768 /  50% / -18.06 dB\n"
                                                     : "Volume: front-left: 0 /   0% / -inf dB\n";
        return said;
    }
    bool setRan = false;

private:
    std::mutex mutex_;
    ToolEnding read_, set_, readBack_;
    int reads_ = 0;
};

// What an ending comes to at a step, told from the ending alone:
// unavailable, timed out, stopped, or (for a read) could not read, (for the
// set) failed; done for success.
OutcomeKind expectedKind(const ToolEnding& ending, bool read) { return test::expectedEnding(ending, read, false).kind; }

VANTRY_PROPERTY(MicEndingProperty, AMuteSaysTheEndingThatDecidedIt, ()) {
    const std::vector<Kind> kinds{Kind::exited, Kind::signalled, Kind::passedOn, Kind::answered, Kind::timedOut,
                                  Kind::missing};
    const ToolEnding read = *test::genToolEnding(kinds);
    const ToolEnding set = *test::genToolEnding(kinds);
    const ToolEnding readBack = *test::genToolEnding(kinds);
    Pactl pactl(read, set, readBack);
    const auto change = QuickToolsService::applyMicMute(pactl, true, 75);
    const std::string sentence = change.took ? std::string() : QuickToolOutcomes::micSentence(change.outcome, true);

    OutcomeKind expected = OutcomeKind::done;
    bool readBackRan = false;
    // A first read that ran out of time ends it there: the set would wait as long again.
    const bool readTimedOut = read.kind == Kind::timedOut;
    const OutcomeKind setEnded = expectedKind(set, false);
    if (read.kind == Kind::missing) {
        expected = OutcomeKind::unavailable;
    } else if (readTimedOut) {
        expected = OutcomeKind::timedOut;
    } else if (setEnded == OutcomeKind::unavailable) {
        // Without pactl or a sound server there is nothing to read back.
        expected = OutcomeKind::unavailable;
    } else {
        // The source read afterwards decides: a read-back that answers reads
        // 0%, so the mute took whatever the set said; one that does not
        // answer leaves the set's own failure as the cause.
        readBackRan = true;
        const OutcomeKind readBackEnded = expectedKind(readBack, true);
        if (readBackEnded == OutcomeKind::done || readBackEnded == OutcomeKind::unavailable)
            expected = readBackEnded;
        else
            expected = setEnded != OutcomeKind::done ? setEnded : readBackEnded;
    }
    RC_ASSERT(change.outcome.kind == expected);
    RC_ASSERT(change.took == (expected == OutcomeKind::done));
    if (readTimedOut) {
        RC_ASSERT(!pactl.setRan);
        RC_ASSERT(sentence == "pactl took longer than 2 minutes to read the microphone's volume, so nothing was muted.");
    }
    // Without pactl nothing is set.
    if (read.kind == Kind::missing) {
        RC_ASSERT(!pactl.setRan);
        RC_ASSERT(sentence == "Muting needs pactl, which is not installed, so the microphone can't be muted.");
    }
    // Only a read that ran is named, and only a set that ran is said to have failed.
    if (!readBackRan && !readTimedOut) RC_ASSERT(sentence.find("volume") == std::string::npos);
    if (expected == OutcomeKind::failed) {
        RC_ASSERT(sentence == "pactl could not mute the microphone.");
    }
    // A read-back that failed says it could not tell, never that nothing was muted.
    if (readBackRan && expected != OutcomeKind::done) RC_ASSERT(sentence.find("nothing was muted") == std::string::npos);
    for (const ToolEnding* ending : {&read, &set, &readBack}) {
        const ShellResult said = ending->asShellResult();
        for (const std::string* text : {&said.out, &said.err}) {
            for (auto line : splitLines(*text)) {
                const std::string printed = trimmed(std::string(line));
                if (!printed.empty()) RC_ASSERT(sentence.find(printed) == std::string::npos);
            }
        }
    }
}

}  // namespace micEndingPropertyTest
}  // namespace vantry
