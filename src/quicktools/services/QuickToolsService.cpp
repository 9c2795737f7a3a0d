#include "quicktools/services/QuickToolsService.h"

#include "base/services/BackgroundLane.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/PrivilegedMaintenance.h"
#include "model/services/QuickToolsState.h"
#include "platform/ComputerName.h"
#include "platform/NetworkInterfaces.h"
#include "platform/qt/NoCookieJar.h"
#include "platform/qt/Pasteboard.h"
#include "privileged/DnsFlushCommand.h"
#include "quicktools/KeepAwakePlan.h"
#include "quicktools/LeanText.h"
#include "quicktools/PublicAddressService.h"
#include "quicktools/QuickToolOutcomes.h"
#include "quicktools/QuickToolReplies.h"
#include "quicktools/services/PresentationNotifications.h"
#include "tweaks/DesktopSettingsStore.h"
#include "tweaks/services/FinderSettingsServicing.h"
#include "tweaks/services/MappedTweaks.h"
#include "tweaks/services/SystemTweakService.h"

#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <unicode/calendar.h>

#include <unistd.h>

#include <algorithm>

namespace vantry {

namespace {

constexpr const char* kFinderDomain = "com.apple.finder";
constexpr const char* kHiddenFilesKey = "AppleShowAllFiles";
constexpr double kToolSeconds = 120;
constexpr double kHelperSeconds = 20;
constexpr auto kPublicAddressLimit = std::chrono::seconds(5);
// The words of flushing the DNS cache.
constexpr OutcomeAct kFlushAct{"flush the DNS cache", "flushed"};

// Our children's search path and the system folders, where nscd lives
// although a user's PATH may leave them out.
std::optional<std::string> toolOnSearchPath(const std::string& tool) {
    std::string found = findOnSearchPath(tool, childSearchPath(::getenv("PATH"), "") + ":" + systemFolders());
    if (found.empty()) return std::nullopt;
    return found;
}

QCoro::Task<std::optional<std::string>> fetchOverHttps(std::string url) {
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setCookieJar(new NoCookieJar(manager.get()));
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setStrictTransportSecurityEnabled(false);
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(kPublicAddressLimit).count()));
    request.setRawHeader("Accept", "text/plain");
    QPointer<QNetworkReply> reply = manager->get(request);
    QTimer::singleShot(kPublicAddressLimit, reply.data(), [reply] {
        if (reply) reply->abort();
    });
    if (!reply->isFinished()) {
        auto finished = qCoro(reply.data(), &QNetworkReply::finished);
        co_await finished;
    }
    std::optional<std::string> body;
    if (reply && reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        // An address is short; a long body is not one and is not read whole.
        body = reply->read(256).toStdString();
    }
    if (reply) reply->deleteLater();
    co_return body;
}

QCoro::Task<bool> writeBool(SystemTweakService* tweaks, DesktopFamily family, std::string domain, std::string key,
                            bool value, Log log) {
    if (!tweaks) co_return false;
    auto pending = writeMappedKeys(*tweaks, std::move(domain), {{std::move(key), PreferenceValue::boolean(value)}},
                                   family, std::move(log));
    const TweakOutcome outcome = co_await pending;
    co_return outcome == TweakOutcome::applied;
}

// The hidden-files key's value and whether the desktop has that key at all.
struct HiddenFilesReading {
    std::optional<PreferenceValue> value;
    bool present = false;
};

QCoro::Task<HiddenFilesReading> readHiddenFiles(SystemTweakService* tweaks, DesktopFamily family) {
    if (!tweaks) co_return HiddenFilesReading{};
    auto pending = tweaks->perform([family](PreferenceDomainWriting& prefs) {
        const bool present = hasMappedKey(prefs, kFinderDomain, kHiddenFilesKey, family);
        return HiddenFilesReading{present ? readMappedKey(prefs, kFinderDomain, kHiddenFilesKey, family) : std::nullopt,
                                  present};
    });
    co_return co_await pending;
}

}  // namespace

QuickToolsService::QuickToolsService(QuickToolsServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), portal_(parts_.bus ? *parts_.bus : QDBusConnection::sessionBus()) {
    Q_ASSERT(parts_.state);
    waits_ = new StepWaits(
        [state = parts_.state](const std::string& key, const std::optional<std::string>& waiting) {
            if (auto tool = enumFromRaw<QuickToolID>(key)) state->setWaiting(*tool, waiting);
        },
        parts_.waitSaidAfter, this);
    if (!parts_.commands) parts_.commands = systemCommandRunner();
    if (!parts_.launcher) parts_.launcher = std::make_shared<ProcessAwakeChildLauncher>();
    if (!parts_.appPid) parts_.appPid = ::getpid();
    if (!parts_.now) parts_.now = [] { return std::chrono::system_clock::now(); };
    if (!parts_.awakeReminders) parts_.awakeReminders = [] { return true; };
    if (!parts_.routeTable) parts_.routeTable = [] { return readRouteTable(); };
    if (!parts_.interfaceAddress) parts_.interfaceAddress = [](const std::string& name) { return interfaceIPv4Address(name); };
    if (!parts_.computerName) parts_.computerName = [] { return vantry::computerName(); };
    if (!parts_.fetchPublicAddress) {
        parts_.publicAddressURL = parts_.publicAddressURL ? publicAddressServiceURL(*parts_.publicAddressURL)
                                                          : publicAddressServiceURL();
        if (auto url = parts_.publicAddressURL) {
            parts_.fetchPublicAddress = [url = *url] { return fetchOverHttps(url); };
        }
    }
    if (!parts_.readClipboard) parts_.readClipboard = [] { return pasteboardPlainText(); };
    if (!parts_.writeClipboard) parts_.writeClipboard = [](const std::string& text) { copyPlainText(text); };
    if (!parts_.clearClipboard) parts_.clearClipboard = [] { clearPasteboard(); };
    parts_.state->setAwakeScreenAvailable(portal_.available());
    // The desktop's key is asked for at the first read-back; until then a
    // desktop with no such key at all has no hidden-files tool.
    parts_.state->setAbsentTools(
        absentTools(parts_.tweaks && DesktopTweakKeys::find(kFinderDomain, kHiddenFilesKey, parts_.family)));
    // What an earlier service found is found again: pactl now, a sound
    // server at the first read-back.
    Outcome missing = Outcome::missing("pactl");
    missing.tool = "pactl";
    noteMicEnding(findTool("pactl") ? Outcome::succeeded() : missing);
    // A mute from the desktop's sound menu, or a server that comes or goes,
    // reaches the switch as the server tells of it.
    soundWatch_ = std::make_unique<SoundServerWatch>(parts_.watchLauncher ? parts_.watchLauncher : parts_.launcher,
                                                     [this] { return micAgainTask(QPointer(this)); },
                                                     parts_.soundWatchTiming);
    soundWatch_->start();
    // A file chooser's Ctrl+H or the desktop's own settings set the key
    // with the switch on screen: it follows as the desktop tells of it.
    if (parts_.tweaks) parts_.tweaks->followDesktop(this, [this] { hiddenFilesAgainTask(QPointer(this)); });
}

void QuickToolsService::noteMicEnding(const Outcome& outcome) {
    if (outcome.kind == OutcomeKind::unavailable) {
        if (auto reason = QuickToolOutcomes::micUnavailableReason(outcome)) {
            parts_.state->setUnavailable(QuickToolID::mic, std::move(reason));
            return;
        }
    }
    // Any other ending means pactl ran and a sound server answered.
    if (outcome.kind != OutcomeKind::unavailable) parts_.state->setUnavailable(QuickToolID::mic, std::nullopt);
}

QuickToolsService::~QuickToolsService() { stop(); }

void QuickToolsService::toast(const std::string& text, ToastStyle style, const char* symbol) {
    if (parts_.showToast) parts_.showToast(text, style, std::string(symbol));
}

void QuickToolsService::stepBegins(QuickToolID tool, const ToolStep& step) {
    waits_->begin(std::string(rawValue(tool)), step);
}

void QuickToolsService::stepsEnd(QuickToolID tool) { waits_->end(std::string(rawValue(tool))); }

void QuickToolsService::putOnClipboard(const std::string& text) { parts_.writeClipboard(text); }

// MARK: - Presence

std::optional<std::string> QuickToolsService::findTool(const std::string& tool) const {
    return parts_.findTool ? parts_.findTool(tool) : toolOnSearchPath(tool);
}

std::vector<QuickToolID> QuickToolsService::absentTools(bool hiddenFilesKey) const {
    std::vector<QuickToolID> absent;
    if (!dnsFlushCommand(parts_.findTool)) absent.push_back(QuickToolID::dns);
    // Keep Awake is held by the portal, else by logind's systemd-inhibit.
    if (!portal_.available() && !findTool("systemd-inhibit")) absent.push_back(QuickToolID::awake);
    if (!hiddenFilesKey) absent.push_back(QuickToolID::files);
    return absent;
}

// MARK: - Keep Awake

void QuickToolsService::setKeepAwake(bool on) {
    stop();
    QuickToolsState& state = *parts_.state;
    if (!on) {
        state.setAwakeEnabled(false);
        state.setAwakeUntil(std::nullopt);
        return;
    }
    const bool portal = portal_.available();
    state.setAwakeScreenAvailable(portal);
    startKeepAwake(portal);
}

void QuickToolsService::startKeepAwake(bool usePortal) {
    QuickToolsState& state = *parts_.state;
    const Date now = parts_.now();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    std::optional<KeepAwakePlan> plan;
    if (U_SUCCESS(status) && calendar) {
        plan = KeepAwakePlan::make(state.awakeConfig(), now, *calendar, *parts_.appPid, usePortal);
    }
    const std::uint64_t generation = ++awakeGeneration_;
    QPointer self(this);
    std::unique_ptr<AwakeChild> child;
    if (plan) {
        child = parts_.launcher->launch(plan->program, plan->arguments, [self, generation](AwakeChildEnd end) {
            if (self) self->awakeChildExited(generation, end);
        });
    }
    if (!child) {
        toast("Couldn't start Keep Awake", ToastStyle::error, "exclamationmark.triangle");
        state.setAwakeEnabled(false);
        state.setAwakeUntil(std::nullopt);
        return;
    }
    awakeChild_ = std::move(child);
    state.setAwakeEnabled(true);
    state.setAwakeUntil(plan->until);
    if (!usePortal) return;
    PortalInhibit portal = portal_;
    portal_.inhibit(plan->portalFlags, QStringLiteral("Keep Awake"), [self, generation, portal](std::optional<QString> handle) mutable {
        const bool current = self && self->awakeGeneration_ == generation && self->awakeChild_;
        if (!current) {
            if (handle) portal.release(*handle);
            return;
        }
        if (handle) {
            self->inhibitHandle_ = *handle;
            return;
        }
        // The portal would not hold it: logind holds it instead, for the same choice.
        self->log_.notice("the desktop portal refused to inhibit; Keep Awake runs under systemd-inhibit");
        self->parts_.state->setAwakeScreenAvailable(false);
        self->awakeChild_->end();
        self->awakeChild_.reset();
        self->startKeepAwake(false);
    });
}

void QuickToolsService::awakeChildExited(std::uint64_t generation, AwakeChildEnd end) {
    if (generation != awakeGeneration_ || !awakeChild_) return;
    QuickToolsState& state = *parts_.state;
    const bool timed = state.awakeUntil().has_value();
    awakeChild_.reset();
    releaseInhibition();
    state.setAwakeEnabled(false);
    state.setAwakeUntil(std::nullopt);
    // A child that failed held nothing: that is a start that did not take,
    // never a Keep Awake that ran its course.
    if (end.failed()) {
        log_.error("the Keep Awake child exited with status {}", pub(end.code));
        toast("Couldn't start Keep Awake", ToastStyle::error, "exclamationmark.triangle");
        return;
    }
    if (timed && parts_.awakeReminders() && parts_.postNotification) {
        parts_.postNotification("Keep-Awake ended", "Your computer can sleep normally again.", "vantry.awake.ended");
    }
}

void QuickToolsService::releaseInhibition() {
    if (inhibitHandle_) portal_.release(*inhibitHandle_);
    inhibitHandle_.reset();
}

void QuickToolsService::stop() {
    ++awakeGeneration_;
    if (awakeChild_) {
        awakeChild_->end();
        awakeChild_.reset();
    }
    releaseInhibition();
}

// MARK: - DNS

std::optional<std::vector<std::string>> QuickToolsService::dnsFlushCommand(
    const std::function<std::optional<std::string>(const std::string&)>& find) {
    return vantry::dnsFlushCommand(find ? find : toolOnSearchPath);
}

void QuickToolsService::flushDNS() {
    auto command = dnsFlushCommand(parts_.findTool);
    if (!command) {
        toast("This computer keeps no DNS cache to flush", ToastStyle::info, "network");
        return;
    }
    const bool approved = parts_.helperApproved && parts_.runHelperTasks && parts_.helperApproved();
    flushDNSTask(QPointer(this), std::move(*command), approved);
}

QCoro::Task<> QuickToolsService::flushDNSTask(QPointer<QuickToolsService> self, std::vector<std::string> command,
                                              bool approved) {
    if (!self) co_return;
    using PrivilegedMaintenance::Outcome;
    std::optional<Outcome> outcome;
    if (approved) {
        self->stepBegins(QuickToolID::dns, maintenanceHelperStep("dns"));
        auto asking = self->parts_.runHelperTasks({"dns"}, kHelperSeconds);
        const std::vector<MaintenanceResult> results = co_await asking;
        if (!self) co_return;
        self->stepsEnd(QuickToolID::dns);
        outcome = PrivilegedMaintenance::outcome("dns", results);
    }
    if (!outcome) {
        self->log_.notice("dns flush falls back to the administrator prompt (helper approved: {})",
                          pub(approved));
        auto commands = self->parts_.commands;
        ToolStep step;
        step.tool = command.front().substr(command.front().rfind('/') + 1);
        step.doing = "flush the DNS cache";
        step.changes = true;
        step.behindPrompt = true;
        self->stepBegins(QuickToolID::dns, step);
        auto prompting = self->offMain_.run(QualityOfService::userInitiated, [commands, command, step] {
            // By name: the runner takes an administrator program from the system folders only.
            const std::vector<std::string> arguments(command.begin() + 1, command.end());
            return runStep(*commands, step, command.front(), arguments, "pkexec").outcome;
        });
        const vantry::Outcome ended = co_await prompting;
        if (!self) co_return;
        self->stepsEnd(QuickToolID::dns);
        if (!ended.isDone() && !ended.isRefusal(Refusal::dismissed)) {
            self->log_.error("dns flush ended {}: {}", pub(outcomeKindName(ended)), ended.detail);
            self->toast(outcomeSentence(ended, kFlushAct), ToastStyle::error, "network");
            co_return;
        }
        outcome = ended.isDone() ? Outcome::done : Outcome::cancelled;
    }
    switch (*outcome) {
        case Outcome::done:
            self->log_.notice("dns cache flushed");
            self->toast("DNS cache flushed", ToastStyle::success, "network");
            break;
        case Outcome::cancelled:
            self->toast("Cancelled at the administrator prompt", ToastStyle::info, "network");
            break;
        case Outcome::failed:
            self->log_.error("dns flush failed");
            self->toast("Couldn't flush the DNS cache", ToastStyle::error, "network");
            break;
    }
}

// MARK: - Addresses

void QuickToolsService::copyLocalIP() { copyLocalIPTask(QPointer(this)); }

QCoro::Task<> QuickToolsService::copyLocalIPTask(QPointer<QuickToolsService> self) {
    if (!self) co_return;
    auto routes = self->parts_.routeTable;
    auto addressOf = self->parts_.interfaceAddress;
    auto looking = self->offMain_.run(QualityOfService::userInitiated, [routes, addressOf] {
        std::string address;
        if (auto name = QuickToolReplies::defaultRouteInterface(routes())) address = addressOf(*name);
        if (address.empty()) address = addressOf("en0");
        return address;
    });
    const std::string address = co_await looking;
    if (!self) co_return;
    if (address.empty()) {
        self->toast("No local IP \u2014 not connected?", ToastStyle::error, "wifi.slash");
        co_return;
    }
    self->putOnClipboard(address);
    self->toast("Local IP " + address + " copied", ToastStyle::success, "doc.on.doc");
}

void QuickToolsService::copyComputerName() {
    const std::string name = parts_.computerName();
    if (name.empty()) {
        toast("This computer has no name set", ToastStyle::error, "desktopcomputer");
        return;
    }
    putOnClipboard(name);
    toast(name + " copied", ToastStyle::success, "doc.on.doc");
}

void QuickToolsService::copyPublicIP() {
    if (!parts_.fetchPublicAddress) {
        toast("Public IP lookup is not set up in this build", ToastStyle::info, "globe");
        return;
    }
    copyPublicIPTask(QPointer(this));
}

QCoro::Task<> QuickToolsService::copyPublicIPTask(QPointer<QuickToolsService> self) {
    if (!self) co_return;
    auto fetching = self->parts_.fetchPublicAddress();
    const std::optional<std::string> body = co_await fetching;
    if (!self) co_return;
    const auto address = body ? QuickToolReplies::publicAddress(*body) : std::nullopt;
    if (!address) {
        self->toast("Couldn't reach the IP service", ToastStyle::error, "globe");
        co_return;
    }
    self->putOnClipboard(*address);
    self->toast("Public IP " + *address + " copied", ToastStyle::success, "globe");
}

// MARK: - Clipboard

void QuickToolsService::stripClipboard() {
    const std::optional<std::string> text = parts_.readClipboard();
    if (!text || text->empty()) {
        toast("Clipboard has no text to strip", ToastStyle::info, "doc.on.clipboard");
        return;
    }
    const LeanText lean = leanText(*text);
    if (lean.after >= lean.before) {
        toast("Nothing to strip \u2014 already lean", ToastStyle::info, "wand.and.stars");
        return;
    }
    putOnClipboard(lean.text);
    const auto saving = static_cast<long long>((1.0 - static_cast<double>(lean.after) / static_cast<double>(lean.before)) * 100.0);
    toast("Stripped " + std::to_string(saving) + "% \u00b7 ~" + std::to_string(lean.before / 4) + "\u2192" +
              std::to_string(lean.after / 4) + " tokens, on clipboard",
          ToastStyle::success, "wand.and.stars");
}

// MARK: - Hidden files

void QuickToolsService::toggleHiddenFiles() { hiddenFilesTask(QPointer(this), !parts_.state->hiddenFilesShown()); }

QCoro::Task<> QuickToolsService::hiddenFilesTask(QPointer<QuickToolsService> self, bool show) {
    if (!self) co_return;
    self->stepBegins(QuickToolID::files, settingsWriteStep(self->parts_.family == DesktopFamily::kde,
                                                           show ? "show hidden files" : "hide hidden files"));
    auto writing = writeBool(self->parts_.tweaks, self->parts_.family, kFinderDomain, kHiddenFilesKey, show, self->log_);
    const bool written = co_await writing;
    if (!self) co_return;
    self->stepsEnd(QuickToolID::files);
    if (self->parts_.finder) self->parts_.finder->relaunchFinder();
    if (!written) {
        self->toast(show ? "Couldn't show hidden files" : "Couldn't hide hidden files", ToastStyle::error,
                    "exclamationmark.triangle");
        co_return;
    }
    self->parts_.state->setHiddenFilesShown(show);
    self->toast(show ? "Hidden files shown in Files" : "Hidden files hidden", ToastStyle::info, "eye");
}

// MARK: - Microphone

void QuickToolsService::setMicMuted(bool mute) { micTask(QPointer(this), mute, savedInputVolume_); }

QCoro::Task<> QuickToolsService::micTask(QPointer<QuickToolsService> self, bool mute, int saved) {
    if (!self) co_return;
    auto commands = self->parts_.commands;
    self->stepBegins(QuickToolID::mic, QuickToolOutcomes::micStep(mute));
    auto changing = self->offMain_.run(QualityOfService::userInitiated,
                               [commands, mute, saved] { return applyMicMute(*commands, mute, saved); });
    const MicChange change = co_await changing;
    if (!self) co_return;
    self->stepsEnd(QuickToolID::mic);
    self->noteMicEnding(change.outcome);
    if (!change.took) {
        self->toast(QuickToolOutcomes::micSentence(change.outcome, mute), ToastStyle::error, "exclamationmark.triangle");
        co_return;
    }
    if (mute) self->savedInputVolume_ = change.remember;
    self->parts_.state->setMicMuted(mute);
    self->toast(mute ? "Microphone muted (system input)" : "Microphone unmuted", ToastStyle::info,
                mute ? "mic.slash.fill" : "mic.fill");
}

// MARK: - Presentation mode

void QuickToolsService::setPresentationMode(bool on) {
    QuickToolsState& state = *parts_.state;
    const PresentationConfig config = state.values().presentationConfig;
    state.setPresentationActive(on);
    presentationTask(QPointer(this), on, config.doNotDisturb, config.muteMic, config.clearClipboard,
                     savedInputVolume_);
}

QCoro::Task<> QuickToolsService::presentationTask(QPointer<QuickToolsService> self, bool on, bool dnd, bool mic,
                                                  bool clearClipboard, int saved) {
    if (!self) co_return;
    // The desktop icons have no counterpart here, so that step is left out;
    // the microphone step only where it can happen, and switching off
    // unmutes only what switching on muted.
    std::optional<MicChange> change;
    if (mic && self->parts_.state->unavailableReason(QuickToolID::mic)) mic = false;
    if (mic && !on && !self->presentationMuted_) mic = false;
    if (mic) {
        auto commands = self->parts_.commands;
        self->stepBegins(QuickToolID::present, QuickToolOutcomes::micStep(on));
        auto changing = self->offMain_.run(QualityOfService::userInitiated,
                                   [commands, on, saved] { return applyMicMute(*commands, on, saved); });
        change = co_await changing;
        if (!self) co_return;
        self->noteMicEnding(change->outcome);
        // Said where its control is now, not as a failure of the switch.
        if (self->parts_.state->unavailableReason(QuickToolID::mic)) change.reset();
        self->presentationMuted_ = on && change && change->took;
    }
    SystemTweakService* tweaks = self->parts_.tweaks;
    const DesktopFamily family = self->parts_.family;
    Outcome held = Outcome::nothing();
    if (dnd && (on || self->doNotDisturbBefore_)) {
        self->stepBegins(QuickToolID::present,
                         settingsWriteStep(family == DesktopFamily::kde,
                                           on ? "turn on Do Not Disturb" : "put Do Not Disturb back"));
    }
    if (dnd && on) {
        // What was there is read once, before the first write, so switching
        // off puts back exactly that.
        if (!self->doNotDisturbBefore_) {
            auto reading = PresentationNotifications::readBefore(tweaks, family);
            const PresentationNotifications::Before before = co_await reading;
            if (!self) co_return;
            if (before.outcome.isDone()) self->doNotDisturbBefore_ = before.value;
            held = before.outcome;
        }
        if (self->doNotDisturbBefore_) {
            auto holding = PresentationNotifications::hold(tweaks, family, self->log_);
            held = co_await holding;
            if (!self) co_return;
        }
    } else if (dnd && self->doNotDisturbBefore_) {
        auto putting = PresentationNotifications::putBack(tweaks, family, *self->doNotDisturbBefore_, self->log_);
        held = co_await putting;
        if (!self) co_return;
        // One that did not land is tried again at the next switch off.
        if (held.isDone()) self->doNotDisturbBefore_.reset();
    }
    self->stepsEnd(QuickToolID::present);
    if (change && change->took) {
        if (on) self->savedInputVolume_ = change->remember;
        self->parts_.state->setMicMuted(on);
    }
    if (on && clearClipboard) self->parts_.clearClipboard();
    const auto said = QuickToolOutcomes::presentation(on, change ? change->outcome : Outcome::nothing(), held);
    self->toast(said.text, said.style, "tv");
}

// MARK: - Read-back

void QuickToolsService::refreshSwitchStates() { refreshTask(QPointer(this)); }

QCoro::Task<> QuickToolsService::refreshTask(QPointer<QuickToolsService> self) {
    if (!self) co_return;
    auto reading = readHiddenFiles(self->parts_.tweaks, self->parts_.family);
    const HiddenFilesReading hidden = co_await reading;
    if (!self) co_return;
    auto commands = self->parts_.commands;
    auto asking = self->offMain_.run(QualityOfService::utility, [commands] { return readVolume(*commands); });
    const VolumeReading volume = co_await asking;
    if (!self) co_return;
    self->parts_.state->setAbsentTools(self->absentTools(hidden.present));
    self->parts_.state->setHiddenFilesShown(QuickToolReplies::hiddenFilesShown(hidden.value));
    self->showVolume(volume);
}

void QuickToolsService::showVolume(const VolumeReading& volume) {
    noteMicEnding(volume.outcome);
    if (volume.percent && *volume.percent >= 0) parts_.state->setMicMuted(*volume.percent == 0);
}

QCoro::Task<> QuickToolsService::micAgainTask(QPointer<QuickToolsService> self) {
    if (!self) co_return;
    auto commands = self->parts_.commands;
    auto asking = self->offMain_.run(QualityOfService::utility, [commands] { return readVolume(*commands); });
    const VolumeReading volume = co_await asking;
    if (self) self->showVolume(volume);
}

QCoro::Task<> QuickToolsService::hiddenFilesAgainTask(QPointer<QuickToolsService> self) {
    if (!self) co_return;
    auto reading = readHiddenFiles(self->parts_.tweaks, self->parts_.family);
    const HiddenFilesReading hidden = co_await reading;
    if (!self || !hidden.present) co_return;
    self->parts_.state->setHiddenFilesShown(QuickToolReplies::hiddenFilesShown(hidden.value));
}

}  // namespace vantry
