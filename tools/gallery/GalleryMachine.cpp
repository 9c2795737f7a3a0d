/*
 * Lays out a whole computer as files under one temporary folder, with a system root and a home
 * beside each other, and hands out objects that read it. The constructor does the work in a fixed
 * order: fixture files, documents, the proc folder and device links first, then the place table,
 * the process table and a judged double scan that reads them. Most accessors afterwards only join
 * paths onto the root or home, while vitals, traffic and capacities come from constants held here.
 * Commands are answered from recorded text by a runner that starts no process.
 */
#include "gallery/GalleryMachine.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "gallery/GalleryDocuments.h"
#include "gallery/GalleryProcesses.h"
#include "overview/OverviewVerdict.h"
#include "platform/ComputerName.h"
#include "platform/HostKernel.h"
#include "processes/DebianOwners.h"
#include "processes/ProcessScanner.h"
#include "processes/ProcessVerdicts.h"
#include "processes/ProjectResolver.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef VANTRY_GALLERY_MACHINE
#error "VANTRY_GALLERY_MACHINE names the folder of the gallery's made-up computer"
#endif
#ifndef VANTRY_GALLERY_CORPUS
#error "VANTRY_GALLERY_CORPUS names the leftovers reference the package installs"
#endif

namespace vantry {

namespace {

namespace fs = std::filesystem;

// Uses TMPDIR only when it is an absolute path, else /tmp. mkdtemp writes the chosen name over the
// X's, so it needs a writable buffer ending in a null byte. Links are resolved at the end because
// the root is written into fixture files and compared as text: where /tmp is itself a link, the
// two spellings would differ.
std::string privateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/vantry-gallery-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("cannot make a folder for the gallery's computer");
    return fs::canonical(buffer.data()).string();
}

// Goes on searching after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would never end.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// "@DAYS_AGO:<n>@" becomes the time n days before now, in seconds since 1970.
void putDates(std::string& text) {
    constexpr std::string_view kOpen = "@DAYS_AGO:";
    // Read once per text, so the distances between several dates in one file stay exact.
    const auto now = std::chrono::system_clock::now();
    for (std::size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
        const std::size_t end = text.find('@', at + kOpen.size());
        // An opening with no closing sign ends the work and leaves the rest of the text as it
        // stands.
        if (end == std::string::npos) break;
        // Text that is no number counts as 0 days, which gives a time two hours ago.
        const int days = std::atoi(text.substr(at + kOpen.size(), end - at - kOpen.size()).c_str());
        // Two hours are taken off besides the days: 3 days become 74 hours before now, and 0 days
        // is still in the past.
        const auto then = now - std::chrono::hours(24 * days) - std::chrono::hours(2);
        const std::string seconds =
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count());
        // The length end + 1 - at takes in both the opening and the closing sign. The search then
        // resumes behind the digits.
        text.replace(at, end + 1 - at, seconds);
        at += seconds.size();
    }
}

// The fixture's files with its placeholders put in, modes kept; written
// `age` ago, as files a user made a while back were.
void copyTree(const fs::path& from, const fs::path& to, const std::string& root,
              std::chrono::hours age = std::chrono::hours(0)) {
    fs::create_directories(to);
    // The walk names a folder before what is inside it, so the parent of each file has been made
    // by the time the file is written.
    for (const auto& item : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(item.path(), from);
        if (item.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        // Links are followed by this test, so a link to a file is copied as a plain file with the
        // same bytes. Sockets, pipes and dangling links are left out.
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string text = bytes.str();
        // Both substitutions run over the bytes of every copied file, pictures and databases
        // included, so a placeholder may only be used in a file whose format bears a change of
        // length.
        replaceAll(text, "@ROOT@", root);
        putDates(text);
        // The stream is a temporary that closes at the end of this statement. The bytes are
        // therefore on file before the mode and the time are set; a later flush would make the
        // time new again.
        std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
        fs::permissions(target, fs::status(item.path()).permissions());
        if (age.count() > 0) {
            std::error_code ignored;
            // The age is taken off the time the file has just received. A failure here is ignored
            // and leaves the file looking new.
            fs::last_write_time(target, fs::last_write_time(target, ignored) - age, ignored);
        }
    }
    // Its folders too, once nothing more is written into them.
    if (age.count() == 0) return;
    // A folder's time changes whenever an entry is made in it, so ageing it during the first walk
    // would be undone by the next file. This walk covers what lies below the target, not the
    // target folder itself.
    for (const auto& item : fs::recursive_directory_iterator(to)) {
        std::error_code ignored;
        if (item.is_directory(ignored)) fs::last_write_time(item.path(), fs::last_write_time(item.path(), ignored) - age, ignored);
    }
}

// What the computer's tools print; a tool it does not have fails to start.
class RecordedTools final : public CommandRunner {
public:
    RecordedTools(std::string root, std::string home) : root_(std::move(root)), home_(std::move(home)) {}

    // Compares program and arguments with the recorded calls from top to bottom; the first match
    // answers. Status 0 is a success, 1 a tool the shell did not find, and -1 a program that could
    // not start. A caller that changes the spelling or order of its arguments drops through to -1,
    // so its recorded call must change with it.
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        // Where the shell finds a tool: `sh -c 'command -v "$1"' sh <tool>`.
        if (executable == "/bin/sh" && arguments.size() == 4 && arguments[0] == "-c") {
            // The script is arguments[1] and the shell's own name arguments[2], so the tool asked
            // for is arguments[3].
            if (auto found = kTools.find(arguments[3]); found != kTools.end()) return {found->second + "\n", "", 0};
            // Kept out of the static table because its path depends on the home, which is known
            // only once the folder is made.
            if (arguments[3] == "node") return {nodeProgram() + "\n", "", 0};
            return {"", "", 1};
        }
        // Its languages, asked for their versions.
        if (arguments == std::vector<std::string>{"--version"}) {
            if (executable == "/usr/bin/python3") return {"Python 3.11.2\n", "", 0};
            if (executable == "/usr/bin/perl")
                return {"This is perl 5, version 36, subversion 0 (v5.36.0) built for x86_64-linux-gnu\n", "", 0};
            if (executable == nodeProgram()) return {"v20.11.1\n", "", 0};
        }
        // Its user's login shell and crontab.
        if (executable == GalleryMachine::kLoginShell && arguments == std::vector<std::string>{"-ilc", "env"})
            return {"HOME=" + home_ + "\nSHELL=" + std::string(GalleryMachine::kLoginShell) + "\nPATH=" + home_ +
                        "/.local/bin:" + root_ + "/usr/bin\nLANG=en_GB.UTF-8\nEDITOR=vim\nNODE_ENV=development\n" +
                        "ORRERY_TILE_CACHE=" + home_ + "/.cache/org.example.OrreryWorkbench\n",
                    "", 0};
        // Matches the bare name as well as any full path ending in it.
        if (executable.ends_with("crontab") && arguments == std::vector<std::string>{"-l"})
            return {"# m h dom mon dow command\n0 3 * * * " + root_ + "/usr/bin/orrery-sync --nightly\n" +
                        "*/15 * * * * " + home_ + "/code/orrery/scripts/backup.sh\n",
                    "", 0};
        if (executable == "/usr/bin/apt" && arguments == std::vector<std::string>{"list", "--upgradable"})
            return {std::string(kUpgradable), "", 0};
        // A user call other than list-units and show is not answered here but goes on to the unit
        // table below, so asking for the state of notes-sync.service with --user through
        // /usr/bin/systemctl still gives "enabled".
        if ((executable == "systemctl" || executable == "/usr/bin/systemctl") && arguments.size() >= 2 &&
            arguments[0] == "--user") {
            // The user's manager runs the notes app's sync; its program is the notes app's own.
            if (arguments[1] == "list-units") return {"notes-sync.service loaded active running Notes sync\n", "", 0};
            if (arguments[1] == "show")
                return {"ExecStart={ path=" + root_ + "/usr/bin/notes ; argv[]=notes --sync }\n", "", 0};
        }
        if (executable == "/usr/bin/systemctl" && arguments.size() >= 3) {
            // The unit is taken to be the last argument, whatever the verb before it. A unit
            // missing from the table is answered as a failed start.
            if (auto found = kUnitStates.find(arguments.back()); found != kUnitStates.end())
                return {found->second + "\n", "", 0};
        }
        return {"", "No such file or directory", -1};
    }

private:
    // Node as nvm installs it.
    std::string nodeProgram() const { return home_ + "/.nvm/versions/node/v20.11.1/bin/node"; }

    std::string root_;
    std::string home_;
    // These paths carry no root prefix. The version answers above compare against the same
    // strings, so python3 found as /usr/bin/python3 can then be asked for its version; change both
    // together.
    static inline const std::map<std::string, std::string> kTools{
        {"apt", "/usr/bin/apt"},
        {"apt-get", "/usr/bin/apt-get"},
        {"perl", "/usr/bin/perl"},
        {"pkexec", "/usr/bin/pkexec"},
        {"python3", "/usr/bin/python3"},
        {"systemctl", "/usr/bin/systemctl"},
    };
    static constexpr std::string_view kUpgradable =
        "Listing...\n"
        "imagemagick-6.q16/stable-security 8:6.9.11.60+dfsg-1.6+deb12u2 amd64 [upgradable from: "
        "8:6.9.11.60+dfsg-1.6+deb12u1]\n"
        "orrery-workbench/stable 3.1.0-1 all [upgradable from: 3.0.1-1]\n";
    static inline const std::map<std::string, std::string> kUnitStates{
        {"notes-sync.service", "enabled"},
        {"orrery-sync.service", "disabled"},
    };
};

// Sixteen gigabytes, a little more than half of them in use, some swap.
constexpr std::string_view kMeminfo =
    "MemTotal:       16318156 kB\n"
    "MemFree:         2211840 kB\n"
    "MemAvailable:    6815744 kB\n"
    "Buffers:          412160 kB\n"
    "Cached:          4521984 kB\n"
    "SwapCached:        20480 kB\n"
    "Shmem:            389120 kB\n"
    "Unevictable:       65536 kB\n"
    "SUnreclaim:       262144 kB\n"
    "KernelStack:       24576 kB\n"
    "PageTables:        98304 kB\n"
    "SwapTotal:       4194300 kB\n"
    "SwapFree:        3145724 kB\n";
constexpr std::string_view kCpuinfo =
    "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: 12th Gen Intel(R) Core(TM) i7-1265U\n\n"
    "processor\t: 1\nvendor_id\t: GenuineIntel\nmodel name\t: 12th Gen Intel(R) Core(TM) i7-1265U\n";
constexpr std::string_view kPressure =
    "some avg10=1.20 avg60=0.80 avg300=0.40 total=123456\n"
    "full avg10=0.10 avg60=0.05 avg300=0.01 total=2345\n";

// Makes missing parent folders and replaces an existing file. Empty text still creates the file,
// which is how the device nodes come about.
void writeText(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Its disks: the system's and a USB stick its user plugged in.
constexpr std::string_view kMountInfo =
    "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "24 22 259:1 / /boot/efi rw,relatime shared:2 - vfat /dev/nvme0n1p1 rw\n"
    "61 22 8:17 / /media/perpetua/ORRERY-ARCHIVE rw,nosuid,nodev,relatime shared:40 - exfat /dev/sdb1 rw\n";

// Its disk: 512 GB, 143 of them free.
constexpr double kDiskTotalGB = 512;
constexpr double kDiskFreeGB = 143;

// A volume's figures in bytes, from gigabytes.
VolumeCapacity gigabytes(double total, double free) {
    // Decimal gigabytes, as disks are sold: 512 becomes 512,000,000,000 bytes, not 512 times 2^30.
    const auto bytes = [](double gb) { return static_cast<std::uint64_t>(gb * 1e9); };
    return {bytes(total), bytes(free), bytes(free)};
}

// Two scans of the recorded table a moment apart, on clocks of the
// picture's own, so processor shares are measured, then judged.
ProcessSnapshot scanTwice(const GalleryMachine& machine, const std::string& proc) {
    // Wall time is frozen for both scans; only the steady clock moves between them.
    const Date now = std::chrono::system_clock::now();
    // Shared through a pointer so that the scanner's copy of the lambda sees the step forward made
    // between the scans. A captured value would leave both scans at the same instant, with no span
    // to divide by.
    auto monotonic = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    ProcessScanner::Sources sources;
    // The gallery itself is not in the recorded table, so no recorded pid is named as its own,
    // even if the real one happens to be equal.
    sources.ownPids = [] { return std::set<pid_t>{}; };
    sources.now = [now] { return now; };
    // Must agree with the 8 cores that writeGalleryProcesses counts in the idle time of its stat
    // file.
    sources.activeCores = [] { return 8; };
    sources.workers = 1;
    sources.monotonicNow = [monotonic] { return *monotonic; };
    // Gives no signer for any program, so nothing is looked up on the machine the gallery runs on.
    sources.signers = [](const std::string&) { return std::optional<SignerIdentity>(); };
    auto applications = std::make_shared<DesktopApplications>(machine.folders());
    sources.isDesktopID = [applications](const std::string& id) { return applications->entry(id).has_value(); };
    ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0), machine.processes(), sources);
    // Sets the baseline: with an empty cursor there are no earlier ticks to compare with.
    const ProcessScanResult first = scanner.scan(ScanCursor::empty(), false);
    // Rewrites the table in place one turn later, and has to happen between the scans. The turn
    // stands for two seconds, the same step the steady clock takes: the browser's 42 extra ticks,
    // at 100 a second, are 0.42 s of 2 s, or 21% of one core.
    writeGalleryProcesses(proc, machine.root(), machine.home(), ::getuid(), 1);
    *monotonic += std::chrono::seconds(2);
    // Judged as the process service judges each scan: verdicts and agents.
    const ProcessSnapshot second = scanner.scan(first.cursor, false).snapshot;
    // The first snapshot goes along as the earlier state the verdicts compare with.
    return applyVerdicts(second, &first.snapshot, ::getuid(), machine.processes(), nullptr);
}

}  // namespace

// Built on the first call and destroyed at normal exit. Nothing the constructor runs may call this
// function, since entering the initialisation again is undefined; that is why scanTwice is handed
// the machine.
const GalleryMachine& GalleryMachine::shared() {
    static const GalleryMachine machine;
    return machine;
}

// Members are initialised in the order the header declares them, so folder_ must stay before root_
// and home_, and those before commands_, which copies them.
GalleryMachine::GalleryMachine()
    : folder_(privateFolder()),
      root_(folder_ + "/root"),
      home_(folder_ + "/home"),
      commands_(std::make_shared<RecordedTools>(root_, home_)) {
    const fs::path source(VANTRY_GALLERY_MACHINE);
    copyTree(source / "root", root_, root_);
    // What its apps keep in the home was last written four months ago.
    copyTree(source / "home", home_, root_, std::chrono::hours(24 * 120));
    // Comes after the copy, whose ageing pass would otherwise date these documents four months
    // back as well.
    writeGalleryDocuments(home_);
    fs::create_directories(fs::path(corpusPath()).parent_path());
    // Overwriting lets the fixture hold a file at this path already; without it the copy would
    // throw.
    fs::copy_file(VANTRY_GALLERY_CORPUS, corpusPath(), fs::copy_options::overwrite_existing);
    const std::string proc = root_ + "/proc";
    // Turn 0 of the table, which the first scan reads. The files written next complete the same
    // proc folder, and all of them must be there before the scan at the end.
    writeGalleryProcesses(proc, root_, home_, ::getuid(), 0);
    writeText(proc + "/meminfo", kMeminfo);
    writeText(proc + "/cpuinfo", kCpuinfo);
    writeText(proc + "/pressure/memory", kPressure);
    writeText(proc + "/loadavg", "1.92 1.64 1.20 2/812 1951\n");
    writeText(proc + "/self/mountinfo", kMountInfo);
    // Its disks' device nodes, and the stick's label as udev links it.
    for (const char* device : {"nvme0n1p1", "nvme0n1p2", "sdb1"}) writeText(root_ + "/dev/" + device, "");
    fs::create_directories(root_ + "/dev/disk/by-label");
    // The link leads to the node inside this root by its full path, so following it never reaches
    // the real machine's /dev.
    fs::create_symlink(root_ + "/dev/sdb1", root_ + "/dev/disk/by-label/ORRERY-ARCHIVE");
    Places::Sources sources;
    sources.home = home_;
    sources.systemRoot = root_;
    sources.mountTableRoot = root_;
    // The same user id owns the recorded processes that are not root's, so they count as this
    // user's own.
    sources.uid = ::getuid();
    places_ = std::make_unique<Places>(sources);
    processes_ = std::make_unique<ProcessTable>(proc);
    // Has to be last: the scan calls back into this half-built object for its folders and for
    // processes(), which dereferences processes_.
    running_ = std::make_unique<ProcessSnapshot>(scanTwice(*this, proc));
}

ProcessAppLookup GalleryMachine::appLookup() const {
    auto applications = std::make_shared<DesktopApplications>(folders());
    ProcessAppLookup match = desktopAppLookup(*processes_, *applications, root_ + "/usr/bin");
    // The wrapper holds the applications for as long as the lookup lives, because match was made
    // from a plain reference to them. The process table is not held, so a lookup must not outlive
    // the machine.
    return [applications, match](const TrackedProcess& process) { return match(process); };
}

Snapshot GalleryMachine::memory() const { return readMemorySnapshotCounters(root_); }

VitalsSnapshot GalleryMachine::vitals() const {
    SystemVitals::Sources sources;
    sources.root = root_;
    sources.readBattery = [] {
        return std::optional(BatteryInfo{.percent = 64, .charging = false, .timeRemainingMin = 212, .healthPct = 91,
                                         .cycleCount = 318, .powerW = 9.6});
    };
    // Its disk, not the one its folder happens to lie on.
    sources.volumeCapacity = [this](const std::string&) { return capacity("/"); };
    return SystemVitals(std::move(sources)).sample();
}


// Starts from fixed readings and derives the figures for one scan, so the same number gives the
// same picture each time. Count scans from 0, which leaves the totals as recorded; a negative one
// could make a product that has no defined unsigned value.
std::vector<AppBandwidth> GalleryMachine::traffic(int scan) const {
    const ProcessAppLookup lookup = appLookup();
    // The pids are those of rows in the table of GalleryProcesses.cpp; renumbering a row there
    // means changing it here.
    const struct {
        std::int32_t pid;
        double downBps, upBps;
        std::uint64_t totalDown, totalUp;
    } readings[] = {{1510, 2'400'000, 180'000, 1'840'000'000, 96'000'000},
                    {1720, 64'000, 22'000, 48'000'000, 12'000'000},
                    {1730, 9'000, 31'000, 6'000'000, 19'000'000},
                    {1950, 3'000, 1'500, 2'400'000, 900'000}};
    std::vector<AppBandwidth> usage;
    for (const auto& reading : readings) {
        const TrackedProcess* process = running_->process(reading.pid);
        // A pid the scan did not keep is left out, so the result can be shorter than the readings.
        if (!process) continue;
        AppBandwidth app;
        const auto named = lookup(*process);
        // A process that belongs to no desktop app is known by its program's path and its own
        // display name, and gets no bundle path.
        app.id = named ? named->bundlePath : process->executablePath;
        app.name = named ? named->name : process->displayName();
        if (named) app.bundlePath = named->bundlePath;
        app.kind = process->spawner.kind;
        app.pids = {reading.pid};
        // The rates move a little from scan to scan, as measured rates do.
        const double swing = 1.0 + 0.25 * std::sin(scan * 0.9 + reading.pid);
        app.downBps = reading.downBps * swing;
        app.upBps = reading.upBps * swing;
        // Two seconds per scan at the current rate: with a swing of 1, scan 3 adds 3 × 2,400,000 ×
        // 2 = 14,400,000 bytes to the browser's total.
        app.totalDownBytes = reading.totalDown + static_cast<std::uint64_t>(scan * app.downBps * 2);
        app.totalUpBytes = reading.totalUp + static_cast<std::uint64_t>(scan * app.upBps * 2);
        // The development server talks only to this computer, so its whole traffic counts as local
        // too.
        if (reading.pid == 1730) {
            app.localDownBytes = app.totalDownBytes;
            app.localUpBytes = app.totalUpBytes;
        }
        usage.push_back(std::move(app));
    }
    return usage;
}

std::string GalleryMachine::spelled(std::string_view path) const { return homeAbbreviated(path, home_); }

std::string GalleryMachine::computerName() const {
    // The qualified name is needed, since the member of the same name hides the free function. The
    // callback supplies the host name, and an absent or blank file counts as none.
    return vantry::computerName(root_, [this]() -> std::optional<std::string> {
        const auto text = readKernelFile(root_ + "/etc/hostname");
        if (!text) return std::nullopt;
        const std::string_view name = trimmedView(*text);
        if (name.empty()) return std::nullopt;
        // Copied because the trimmed view points into text, which ends with this call.
        return std::string(name);
    });
}

std::string GalleryMachine::givenName() const {
    std::ifstream in(root_ + "/etc/passwd");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        // Empty fields between colons are kept, so the positions hold: 0 is the account, 2 the
        // user id, 4 the full name with its details.
        for (std::string field; std::getline(row, field, ':');) fields.push_back(field);
        // Skips short rows, system accounts below 1000 and 65534, the usual id of nobody. The
        // first row left wins, in file order.
        if (fields.size() < 5 || std::atoi(fields[2].c_str()) < 1000 || fields[2] == "65534") continue;
        std::string gecos = fields[4];
        // The details after the first comma are dropped: "Full Name,Room 1,," leaves "Full Name".
        if (const auto comma = gecos.find(','); comma != std::string::npos) gecos.resize(comma);
        return vantry::givenName(gecos, fields[0]);
    }
    return {};
}

MountedVolumes::Sources GalleryMachine::mounts() const {
    MountedVolumes::Sources sources;
    sources.mountTableRoot = root_;
    sources.sysfsRoot = root_;
    sources.devRoot = root_;
    sources.home = home_;
    sources.dataHome = home_ + "/.local/share";
    return sources;
}

// Changes state shared by the whole process, not this object. useGalleryHome calls it before the
// place table is first asked for, as that table is settled once.
void GalleryMachine::lendDisks() const { MountTable::setDisksRoot(root_); }

// Compares whole mount points, which must be spelled as in kMountInfo. A folder below one, such as
// /boot, is not traced up to its disk and gives nothing.
std::optional<VolumeCapacity> GalleryMachine::capacity(const std::string& mountPath) const {
    if (mountPath == "/") return gigabytes(kDiskTotalGB, kDiskFreeGB);
    if (mountPath == "/boot/efi") return gigabytes(0.53, 0.47);
    if (mountPath == kStickMount) return gigabytes(61.5, 18.2);
    return std::nullopt;
}

// Errors are swallowed because a destructor must not throw. Links are removed without being
// followed, so those to /dev/null in the process folders leave the real device alone.
GalleryMachine::~GalleryMachine() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

// Names the same folders that useGalleryDesktop and useGalleryHome put in the environment, so code
// handed these and code reading the variables find the same entries. Keep the two in step.
DesktopApplications::Folders GalleryMachine::folders() const {
    DesktopApplications::Folders folders;
    folders.configHome = home_ + "/.config";
    folders.configDirs = {root_ + "/etc/xdg"};
    folders.dataHome = home_ + "/.local/share";
    folders.dataDirs = {root_ + "/usr/share"};
    folders.searchPath = root_ + "/usr/bin";
    return folders;
}

DesktopAppSources GalleryMachine::desktopSources() const {
    DesktopAppSources sources;
    sources.home = home_;
    sources.searchPath = root_ + "/usr/bin";
    sources.dataHome = home_ + "/.local/share";
    sources.debian = std::make_shared<DebianOwners>(root_ + "/var/lib/dpkg");
    return sources;
}

// The time is read at each call, while the dates in the fixture were reckoned back from the moment
// of copying, so the ages between them stay as written to within the run's length.
AppLastUse::Sources GalleryMachine::lastUse() const {
    const std::string data = home_ + "/.local/share";
    return {data + "/gnome-shell/application_state", data + "/kactivitymanagerd/resources/database", root_,
            std::chrono::system_clock::now()};
}

// The id is appended as given: no suffix is added, and the file need not exist.
std::string GalleryMachine::entryPath(std::string_view desktopId) const {
    return root_ + "/usr/share/applications/" + std::string(desktopId);
}

}  // namespace vantry
