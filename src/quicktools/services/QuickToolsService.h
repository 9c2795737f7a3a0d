#pragma once

#include "base/services/OwnedWork.h"

#include "base/Dates.h"
#include "base/Outcome.h"
#include "model/QuickToolID.h"
#include "model/ToastMessage.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/qt/PortalInhibit.h"
#include "platform/qt/StepWaits.h"
#include "privileged/MaintenanceResult.h"
#include "quicktools/services/AwakeChildLauncher.h"
#include "quicktools/services/MicrophoneVolume.h"
#include "quicktools/services/SoundServerWatch.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/PreferenceValue.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class FinderSettingsServicing;
class QuickToolsState;
class SystemTweakService;

// What the quick tools service is built from. Left empty, each field is the
// machine's own (noted per field); tests hand in fakes.
struct QuickToolsServiceParts {
    QuickToolsState* state = nullptr;  // required; outlives the service
    std::function<void(const std::string&, ToastStyle, std::optional<std::string>)> showToast;
    // The one notification: the end of a timed Keep Awake.
    std::function<void(const std::string& title, const std::string& body, const std::string& identifier)>
        postNotification;
    // Whether the end of a timed Keep Awake is announced; true when empty.
    std::function<bool()> awakeReminders;

    // The desktop settings behind hidden files and Do Not Disturb; without
    // them both are absent.
    SystemTweakService* tweaks = nullptr;
    FinderSettingsServicing* finder = nullptr;
    DesktopFamily family = DesktopFamily::other;

    // The helper: whether it is registered and approved, and its
    // maintenance call (ids, time-out in seconds). Empty: no helper.
    std::function<bool()> helperApproved;
    std::function<QCoro::Task<std::vector<MaintenanceResult>>(std::vector<std::string>, double)> runHelperTasks;

    // The tools (pactl, pkexec ...); the system's runner when empty.
    std::shared_ptr<CommandRunner> commands;
    // A tool's absolute path, or nothing when it is not installed; the
    // children's search path when empty.
    std::function<std::optional<std::string>(const std::string&)> findTool;
    // Keep Awake's children; real processes when empty.
    std::shared_ptr<AwakeChildLauncher> launcher;
    // The sound server's watch (`pactl subscribe`); `launcher` when empty.
    std::shared_ptr<AwakeChildLauncher> watchLauncher;
    SoundServerWatch::Timing soundWatchTiming;
    // Where the desktop portal is asked; the session bus when empty.
    std::optional<QDBusConnection> bus;
    // This process, for the child that ends with it; getpid() when empty.
    std::optional<pid_t> appPid;
    std::function<Date()> now;
    // After this long a tool's act says on its control what it waits for.
    std::chrono::milliseconds waitSaidAfter{static_cast<int>(kWaitSaidAfterSeconds * 1000)};

    // Addresses: /proc/net/route's text, an interface's IPv4 address, the
    // computer's name; the machine's when empty.
    std::function<std::string()> routeTable;
    std::function<std::string(const std::string&)> interfaceAddress;
    std::function<std::string()> computerName;
    // The public-address answer's body; nothing when unreachable. Empty:
    // an https GET of the build's address service, no redirects, 5 s.
    std::function<QCoro::Task<std::optional<std::string>>()> fetchPublicAddress;
    // The address service when the fetch is left empty: this setting when
    // given, else the build's; either must pass the https check.
    std::optional<std::string> publicAddressURL;

    // The clipboard; the desktop's when empty.
    std::function<std::optional<std::string>()> readClipboard;
    std::function<void(const std::string&)> writeClipboard;
    std::function<void()> clearClipboard;
};

// The one service behind the quick tools that change something or hand the
// user a value: Keep Awake, the DNS flush, addresses, the lean clipboard,
// hidden files, the microphone mute and presentation mode, and reading the
// switches back. Every operation returns at once; what finishes later
// writes QuickToolsState and shows one toast when it is done, and drops its
// result when the service is gone by then. Main thread only.
class QuickToolsService final : public QObject, public QuickToolsServicing {
    Q_OBJECT
public:
    explicit QuickToolsService(QuickToolsServiceParts parts, QObject* parent = nullptr);
    ~QuickToolsService() override;

    void setKeepAwake(bool on) override;
    void flushDNS() override;
    void copyLocalIP() override;
    void copyComputerName() override;
    void copyPublicIP() override;
    void stripClipboard() override;
    void toggleHiddenFiles() override;
    void setMicMuted(bool mute) override;
    void setPresentationMode(bool on) override;
    void refreshSwitchStates() override;

    // Ends Keep Awake's child at quit; nothing is written, shown or posted.
    void stop();

    // The input volume an unmute puts back.
    int savedInputVolume() const { return savedInputVolume_; }

    using MicChange = MicrophoneVolume::Change;
    using VolumeReading = MicrophoneVolume::Reading;
    static VolumeReading readVolume(CommandRunner& commands) { return MicrophoneVolume::read(commands); }
    static MicChange applyMicMute(CommandRunner& commands, bool mute, int saved) {
        return MicrophoneVolume::applyMute(commands, mute, saved);
    }
    // The flush of the DNS cache as program and arguments, its tool found by
    // `find` (the search path when empty); nothing when this computer keeps
    // no DNS cache (neither systemd-resolved nor nscd).
    static std::optional<std::vector<std::string>> dnsFlushCommand(
        const std::function<std::optional<std::string>(const std::string&)>& find);

private:
    // The tools this computer has no facility for: dns with no resolver
    // cache, awake with neither the portal nor systemd-inhibit, files
    // without the desktop's hidden-files key.
    std::vector<QuickToolID> absentTools(bool hiddenFilesKey) const;
    // The microphone switch stays on show without pactl or a sound server,
    // saying why it cannot act.
    void noteMicEnding(const Outcome& outcome);
    // A read of the volume on show: why the switch cannot act, and muted
    // when it reads 0; a failed read leaves the switch as it was.
    void showVolume(const VolumeReading& volume);
    std::optional<std::string> findTool(const std::string& tool) const;
    void startKeepAwake(bool usePortal);
    void awakeChildExited(std::uint64_t generation, AwakeChildEnd end);
    void releaseInhibition();
    void toast(const std::string& text, ToastStyle style, const char* symbol);
    // `tool`'s act begins a step that may run long; or has ended.
    void stepBegins(QuickToolID tool, const ToolStep& step);
    void stepsEnd(QuickToolID tool);
    void putOnClipboard(const std::string& text);
    static QCoro::Task<> flushDNSTask(QPointer<QuickToolsService> self, std::vector<std::string> command,
                                      bool approved);
    static QCoro::Task<> copyLocalIPTask(QPointer<QuickToolsService> self);
    static QCoro::Task<> copyPublicIPTask(QPointer<QuickToolsService> self);
    static QCoro::Task<> hiddenFilesTask(QPointer<QuickToolsService> self, bool show);
    static QCoro::Task<> micTask(QPointer<QuickToolsService> self, bool mute, int saved);
    static QCoro::Task<> presentationTask(QPointer<QuickToolsService> self, bool on, bool dnd, bool mic,
                                          bool clearClipboard, int saved);
    static QCoro::Task<> refreshTask(QPointer<QuickToolsService> self);
    // The volume read again as the sound server tells of a change.
    static QCoro::Task<> micAgainTask(QPointer<QuickToolsService> self);
    static QCoro::Task<> hiddenFilesAgainTask(QPointer<QuickToolsService> self);

    QuickToolsServiceParts parts_;
    PortalInhibit portal_;
    int savedInputVolume_ = 75;
    // Presentation mode muted the microphone when it came on, so switching
    // it off unmutes; never an unmute of a microphone it did not mute.
    bool presentationMuted_ = false;
    std::unique_ptr<AwakeChild> awakeChild_;
    // Each start's number, so a late portal answer or exit of an earlier child is ignored.
    std::uint64_t awakeGeneration_ = 0;
    std::optional<QString> inhibitHandle_;
    std::unique_ptr<SoundServerWatch> soundWatch_;
    // What the desktop's Do Not Disturb key held before presentation mode
    // turned it on, in the desktop's form (none inside: it was unset).
    std::optional<std::optional<PreferenceValue>> doNotDisturbBefore_;
    Log log_{"network"};
    StepWaits* waits_ = nullptr;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
