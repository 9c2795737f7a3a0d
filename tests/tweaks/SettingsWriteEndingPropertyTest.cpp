// A desktop setting's write over generated endings of gsettings (every
// exit, words on exit 0, every fatal signal marked or passed on, a
// time-out, the tool missing) and a generated read-back of the key's value
// and writability after it: what the user is told is the one the value read
// back decides (the new value: applied; the value it held: unchanged; a
// lock: locked; anything else: not taken), never how gsettings ended, and
// only a key read back changed keeps a ledger entry. What each must come to
// is told from the generated read-back, never by the code under test.
#include "tweaks/DesktopSettingsStore.h"
#include "tweaks/SystemTweakLedger.h"

#include "FakePreferenceStore.h"
#include "support/Generators.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantry {
namespace settingsWriteEndingPropertyTest {

using test::ToolEnding;
using V = PreferenceValue;

const std::string kDomain = "gsettings:org.example.tfive";
const std::vector<std::string> kRead{"read", "/org/example/tfive/word"};

// What dconf reads of the key after the write.
struct ReadBack {
    enum class Holds { newValue, oldValue, otherValue, unset, unread };
    Holds holds = Holds::oldValue;
    std::string text;     // as dconf prints it
    ToolEnding failure;   // unread: how dconf ended
};
const char* holdsName(ReadBack::Holds holds) {
    static const char* names[] = {"the new value", "the old value", "another value", "unset", "unread"};
    return names[static_cast<int>(holds)];
}

// What `gsettings writable` answers: yes, no, or no answer.
struct Writability {
    enum class Says { writable, locked, unanswered };
    Says says = Says::writable;
    ToolEnding failure;
};

// The value it held before: a string, or unset.
rc::Gen<std::string> genOldText() { return rc::gen::element<std::string>("'one'\n", "\n"); }

rc::Gen<ReadBack> genReadBack(const std::string& oldText) {
    using Holds = ReadBack::Holds;
    return rc::gen::exec([oldText] {
        ReadBack read;
        read.holds = *test::evenly(rc::gen::element(Holds::newValue, Holds::oldValue, Holds::otherValue, Holds::unset,
                                                    Holds::unread));
        // The old value unset reads back as unset.
        if (read.holds == Holds::unset && oldText == "\n") read.holds = Holds::oldValue;
        switch (read.holds) {
            case Holds::newValue: read.text = *rc::gen::element<std::string>("'two'\n", "\"two\"\n", "'two'"); break;
            case Holds::oldValue: read.text = oldText; break;
            case Holds::otherValue: read.text = *rc::gen::element<std::string>("'three'\n", "'two '\n", "'Two'\n"); break;
            case Holds::unset: read.text = "\n"; break;
            case Holds::unread: {
                read.failure = *test::genToolEnding(std::vector{ToolEnding::Kind::exited, ToolEnding::Kind::signalled,
                                                                ToolEnding::Kind::timedOut, ToolEnding::Kind::missing});
                // dconf that exits 0 has answered; an unread one did not.
                if (read.failure.succeeded()) read.failure.status = 1;
                break;
            }
        }
        return read;
    });
}

rc::Gen<Writability> genWritability() {
    return rc::gen::exec([] {
        Writability writable;
        writable.says = *rc::gen::element(Writability::Says::writable, Writability::Says::locked,
                                          Writability::Says::unanswered);
        writable.failure = *test::genToolEnding(std::vector{ToolEnding::Kind::exited, ToolEnding::Kind::signalled});
        if (writable.failure.succeeded()) writable.failure.status = 4;
        return writable;
    });
}


// The store a case writes through, made over the case's runner.
using MakeStore = std::function<std::shared_ptr<PreferenceDomainWriting>(std::shared_ptr<CommandRunner>)>;

test::PropertyRun settingsWrites(const MakeStore& makeStore) {
    return test::runProperty("a settings write says what the key reads back as", [&] {
        const std::string oldText = *genOldText();
        const ToolEnding write = *test::genToolEnding(test::EndingSetting{test::ToolVoice::anyTool, false, {}});
        const ReadBack after = *genReadBack(oldText);
        const Writability writable = *genWritability();
        RC_LOG() << "held: " << oldText << "gsettings set: " << write << "\nread back: " << holdsName(after.holds)
                 << " " << after.text << " " << after.failure << "\nwritable: " << static_cast<int>(writable.says)
                 << "\n";
        bool written = false;
        auto runner = std::make_shared<test::AnsweringRunner>(
            [&](const std::string& program, const std::vector<std::string>& arguments) -> ShellResult {
                if (program == "/usr/bin/dconf" && arguments == kRead) {
                    if (!written) return {oldText, "", 0};
                    return after.holds == ReadBack::Holds::unread ? after.failure.asShellResult()
                                                                   : ShellResult{after.text, "", 0};
                }
                if (program != "/usr/bin/gsettings") return {"", "No such file or directory", -1};
                if (arguments == std::vector<std::string>{"range", "org.example.tfive", "word"}) return {"type s\n", "", 0};
                if (arguments == std::vector<std::string>{"set", "org.example.tfive", "word", "'two'"}) {
                    written = true;
                    return write.asShellResult();
                }
                if (arguments == std::vector<std::string>{"writable", "org.example.tfive", "word"}) {
                    switch (writable.says) {
                        case Writability::Says::writable: return {"true\n", "", 0};
                        case Writability::Says::locked: return {"false\n", "", 0};
                        case Writability::Says::unanswered: return writable.failure.asShellResult();
                    }
                }
                return {"", "No such file or directory", -1};
            });
        auto ledgerFile = std::make_shared<test::MemoryLedgerStore>();
        SystemTweakLedger ledger(makeStore(runner), ledgerFile);
        const TweakOutcome outcome = ledger.apply({{"word", V::string("two")}}, kDomain);
        const std::string sentence = tweakFailureMessage(outcome, "word");
        RC_LOG() << "said: " << sentence << "\n";
        RC_ASSERT(written);
        using Holds = ReadBack::Holds;
        if (after.holds == Holds::newValue) {
            RC_ASSERT(outcome == TweakOutcome::applied);
            RC_ASSERT(sentence.empty());
            const auto entries = ledger.entries();
            RC_ASSERT(entries.size() == 1u);
            RC_ASSERT(entries[0].appliedValue == std::optional(V::string("two")));
            return;
        }
        // Only a key read back as it was leaves nothing to put back.
        RC_ASSERT(ledger.entries().empty() == (after.holds == Holds::oldValue));
        if (writable.says == Writability::Says::locked) {
            RC_ASSERT(outcome == TweakOutcome::locked);
            RC_ASSERT(sentence == "Couldn't change word — it is locked by the system's settings.");
        } else if (after.holds == Holds::oldValue) {
            RC_ASSERT(outcome == TweakOutcome::unchanged);
            RC_ASSERT(sentence == "Couldn't change word — it still holds what it held before.");
        } else {
            RC_ASSERT(outcome == TweakOutcome::notWritten);
            RC_ASSERT(sentence == "Couldn't change word — the desktop didn't accept the change.");
        }
    });
}

TEST(SettingsWriteEndingProperty, AWriteSaysWhatTheKeyReadsBackAs) {
    const auto run = settingsWrites([](std::shared_ptr<CommandRunner> runner) {
        return std::make_shared<DesktopSettingsStore>(std::move(runner));
    });
    EXPECT_TRUE(run.passed) << run.report;
}

// A planted store that takes a key read back as it was for a change made:
// the property fails on it, showing such a read-back.
class TrustingStore final : public PreferenceDomainWriting {
public:
    explicit TrustingStore(std::shared_ptr<CommandRunner> runner) : store_(std::move(runner)) {}
    std::optional<PreferenceValue> copyValue(const std::string& key, const std::string& domain) override {
        return store_.copyValue(key, domain);
    }
    std::expected<std::optional<PreferenceValue>, ReadRefusal> copyValueForLedger(const std::string& key,
                                                                                 const std::string& domain) override {
        return store_.copyValueForLedger(key, domain);
    }
    void setValue(const std::string& key, const std::optional<PreferenceValue>& value,
                  const std::string& domain) override {
        store_.setValue(key, value, domain);
    }
    std::expected<void, PreferenceStoreError> synchronize(const std::string& domain) override {
        auto synchronized = store_.synchronize(domain);
        if (!synchronized && synchronized.error().kind == PreferenceStoreError::Kind::unchanged) return {};
        return synchronized;
    }
    bool hasKey(const std::string& key, const std::string& domain) override { return store_.hasKey(key, domain); }
    std::optional<IntegerRange> integerRange(const std::string& key, const std::string& domain) override {
        return store_.integerRange(key, domain);
    }

private:
    DesktopSettingsStore store_;
};

TEST(SettingsWriteEndingProperty, APlantThatTakesAnUnchangedKeyForAppliedIsCaught) {
    const auto run = settingsWrites([](std::shared_ptr<CommandRunner> runner) {
        return std::make_shared<TrustingStore>(std::move(runner));
    });
    EXPECT_FALSE(run.passed) << "the planted store passed";
    EXPECT_NE(run.report.find("read back: the old value"), std::string::npos) << run.report;
}

}  // namespace settingsWriteEndingPropertyTest
}  // namespace vantry
