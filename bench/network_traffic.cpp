// The per-app traffic measurement and its views, measured.
//
// BM_NetworkTick: 2,000 TCP sockets (1,000 loopback connections) held by 300
//   processes; the time of one steady snapshot (dump of both families and
//   the sweep), of attributing every socket from a cold start, and of `ss -tin`
//   and `ss -tinp` over the same sockets. Goal: the steady tick no slower than
//   `ss -tin`.
// BM_NetworkCurlAccuracy: a 200 MB download from `python3 -m http.server` on
//   127.0.0.1 with `curl --limit-rate 20M`, sampled every 2 s as the app does;
//   curl's row against curl's own %{size_download} (within 1 %), its rate after
//   three ticks (20 MB/s ± 10 %) and the kernel's bytes_received as `ss -tin`
//   prints it at the same moment.
// BM_NetworkVethAccuracy (root, `ip`, nethogs from Debian): the same download
//   across a veth pair into a network namespace, from a server that holds the
//   connection 3 s after its last byte (nethogs forgets a closed connection);
//   curl's total against the veth's /proc/net/dev counter and against
//   nethogs' (within 5 %).
// BM_FlowListRedraw: the flow list of 200 apps × 20 hosts, all disclosed,
//   replaced and painted (goal ≤ 8 ms). BM_StackedChartIdle: the stacked chart
//   gliding after a sample every 2 s and then hidden, as the share of one core
//   (goal < 5 %, about 0 hidden), with the frame timer's wakes a second while
//   shown (one per half-pixel step drawn). Run the widget benches alone:
//   vantry_bench --benchmark_filter='BM_FlowListRedraw|BM_StackedChartIdle'
#include "BenchCpu.h"
#include "BenchLoopback.h"
#include "BenchRun.h"
#include "BenchWidgetApp.h"
#include "app/services/VantryModel.h"
#include "network/FlowNode.h"
#include "network/NetworkUsageScanner.h"
#include "network/NstatNetworkSource.h"
#include "network/services/NetworkTabState.h"
#include "network/views/TrafficFlowList.h"
#include "network/views/TrafficStackedAreas.h"
#include "processes/ProcessScanner.h"
#include "processes/ProjectResolver.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using namespace vantry;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A program started with its arguments, its output to a file; ended (and
// reaped) with the object.
class Child {
public:
    Child(std::vector<std::string> arguments, const std::string& output = "/dev/null") {
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    pid_t pid() const { return pid_; }
    // True once it has exited (it is then a zombie until reaped).
    bool exited() const {
        siginfo_t info{};
        return pid_ > 0 && ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

bool waitForPort(const std::string& host, int port, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (bench::runProgram({"curl", "-s", "-o", "/dev/null", "http://" + host + ":" + std::to_string(port) + "/"}).ran)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// The kernel's bytes_received of curl's connection, as `ss -tin` prints it.
std::optional<double> ssBytesReceived(int port) {
    const auto run = bench::runProgram({"ss", "-tinH", "dst", "127.0.0.1:" + std::to_string(port)});
    std::smatch match;
    static const std::regex received(R"(bytes_received:(\d+))");
    if (!std::regex_search(run.output, match, received)) return std::nullopt;
    return std::stod(match[1]);
}

// curl's row of a scan, by its executable.
const AppBandwidth* curlRow(const std::vector<AppBandwidth>& apps) {
    for (const auto& app : apps)
        if (std::filesystem::path(app.id).filename() == "curl") return &app;
    return nullptr;
}

std::optional<ProcessSnapshot> scanProcesses() {
    static ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0));
    return scanner.scan(ScanCursor::empty(), false).snapshot;
}

// MARK: - 2,000 sockets, 300 processes

void BM_NetworkTick(benchmark::State& state) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
    ::setrlimit(RLIMIT_NOFILE, &files);
    sockaddr_in address{};
    const int listener = bench::loopbackListener(address);
    std::vector<int> sockets;
    for (int i = 0; i < 1000; ++i) {
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            state.SkipWithError("could not open 1,000 loopback connections");
            return;
        }
        sockets.push_back(client);
        sockets.push_back(::accept(listener, nullptr, nullptr));
        (void)::write(client, "hello", 5);
    }
    // 300 processes, each holding its share of the sockets alone.
    std::vector<pid_t> holders;
    const std::size_t share = (sockets.size() + 299) / 300;
    for (std::size_t p = 0; p < 300; ++p) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (std::size_t i = 0; i < sockets.size(); ++i)
                if (i / share != p) ::close(sockets[i]);
            ::pause();
            ::_exit(0);
        }
        holders.push_back(child);
    }
    for (int fd : sockets) ::close(fd);

    // The processes that got a share (the last few may get none).
    const std::size_t holding = (sockets.size() + share - 1) / share;
    auto cold = Clock::now();
    auto source = NstatNetworkSource::open();
    std::size_t attributed = 0;
    int ticks = 0;
    while (ticks < 40) {
        const auto totals = source->snapshot();
        ++ticks;
        attributed = 0;
        for (pid_t holder : holders) attributed += totals.contains(holder);
        if (attributed == holding) break;
    }
    const double coldSeconds = secondsSince(cold);

    std::vector<double> ours;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(source->snapshot());
        ours.push_back(secondsSince(start));
    }
    bench::Figures ss;
    bench::Figures ssWithProcesses;
    for (int i = 0; i < 5; ++i) {
        ss.add(bench::runProgram({"ss", "-tin"}));
        ssWithProcesses.add(bench::runProgram({"ss", "-tinp"}));
    }
    for (pid_t holder : holders) ::kill(holder, SIGKILL);
    for (pid_t holder : holders) ::waitpid(holder, nullptr, 0);
    ::close(listener);

    const double tick = bench::Figures::median(ours);
    state.counters["tick_ms"] = tick * 1000;
    state.counters["ss_tin_ms"] = ss.medianSeconds() * 1000;
    state.counters["ss_tinp_ms"] = ssWithProcesses.medianSeconds() * 1000;
    state.counters["cold_attribution_ms"] = coldSeconds * 1000;
    state.counters["cold_ticks"] = ticks;
    state.counters["processes_attributed"] = static_cast<double>(attributed);
    state.SetLabel(std::string("tick vs ss -tin: ") + bench::verdict(tick, ss.medianSeconds()));
}
BENCHMARK(BM_NetworkTick)->Iterations(20)->Unit(benchmark::kMillisecond);

// MARK: - A download measured as the app measures it

struct Download {
    double curlTotal = 0;      // curl's own %{size_download}
    double ourTotal = 0;       // curl's row, cumulative bytes received
    double rateAfterThree = 0;  // curl's row's rate at the third tick
    std::optional<double> ssReceived;
    double ourReceivedThen = 0;  // the same moment as ssReceived
};

// Serves a 200 MB file and downloads it at 20 MB/s, scanning every 2 s.
// A server that sends the file as a body of unknown length and keeps the
// connection open 3 s after its last byte, so a sampler that drops a
// connection once it closes (nethogs) has seen all of it.
constexpr const char* kLingeringServer = R"(
import socket, sys, time
host, port, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind((host, port))
listener.listen(8)
while True:
    connection, _ = listener.accept()
    request = connection.recv(4096)
    if b'/big.bin' in request:
        connection.sendall(b'HTTP/1.0 200 OK\r\n\r\n')
        with open(path, 'rb') as body:
            while True:
                chunk = body.read(1 << 20)
                if not chunk:
                    break
                connection.sendall(chunk)
        time.sleep(3)
    else:
        connection.sendall(b'HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n')
    connection.close()
)";

Download measureDownload(const std::string& host, int port, const std::vector<std::string>& serverPrefix,
                         bool lingering = false) {
    Download measured;
    const std::string folder = std::filesystem::temp_directory_path() / ("vantry-bench-net-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream file(folder + "/big.bin", std::ios::binary);
        file.seekp(200'000'000 - 1);
        file.put('\0');
    }
    std::vector<std::string> serve = serverPrefix;
    if (lingering) {
        serve.insert(serve.end(), {"python3", "-c", kLingeringServer, host, std::to_string(port), folder + "/big.bin"});
    } else {
        serve.insert(serve.end(), {"python3", "-m", "http.server", std::to_string(port), "--bind", host, "--directory", folder});
    }
    Child server(serve);
    if (!waitForPort(host, port, 10s)) return measured;
    // The process scan leaves this bench's own children out, as the app does
    // its own: curl runs under a Python parent that never reaps it, so that
    // once done it stays a zombie (its pid still its own) until the end.
    const std::string curlOut = folder + "/curl.out";
    const std::string curlPid = folder + "/curl.pid";
    Child shell({"python3", "-c",
                 "import subprocess, sys, time\n"
                 "child = subprocess.Popen(sys.argv[3:], stdout=open(sys.argv[1], 'w'))\n"
                 "open(sys.argv[2], 'w').write(str(child.pid))\n"
                 "time.sleep(60)\n",
                 curlOut, curlPid, "curl", "-s", "--limit-rate", "20M", "-o", "/dev/null", "-w", "%{size_download}",
                 "http://" + host + ":" + std::to_string(port) + "/big.bin"});
    pid_t curl = 0;
    for (int i = 0; i < 100 && curl <= 0; ++i, std::this_thread::sleep_for(20ms)) curl = std::atoi(readAll(curlPid).c_str());
    auto running = [curl] {
        const std::string stat = readAll("/proc/" + std::to_string(curl) + "/stat");
        const auto close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
    };
    NetworkUsageScanner scanner(std::shared_ptr<NstatNetworkSource>(NstatNetworkSource::open()));
    std::optional<ProcessSnapshot> lastSnapshot;
    int tick = 0;
    while (curl > 0 && running()) {
        if (auto snapshot = scanProcesses(); snapshot && snapshot->contains(curl)) lastSnapshot = std::move(snapshot);
        const auto apps = scanner.scan(lastSnapshot ? &*lastSnapshot : nullptr, std::chrono::system_clock::now());
        const auto ss = serverPrefix.empty() ? ssBytesReceived(port) : std::nullopt;
        if (const AppBandwidth* row = curlRow(apps)) {
            ++tick;
            if (tick == 4) {  // three ticks after the first, which measures nothing
                measured.rateAfterThree = row->downBps;
                measured.ssReceived = ss;
                measured.ourReceivedThen = static_cast<double>(row->totalDownBytes);
            }
        }
        std::this_thread::sleep_for(2s);
    }
    // The exited curl still holds its pid: its closed socket's bytes are its.
    const auto apps = scanner.scan(lastSnapshot ? &*lastSnapshot : nullptr, std::chrono::system_clock::now());
    if (const AppBandwidth* row = curlRow(apps)) measured.ourTotal = static_cast<double>(row->totalDownBytes);
    shell.stop();
    measured.curlTotal = std::atof(readAll(curlOut).c_str());
    std::filesystem::remove_all(folder);
    return measured;
}

double percentOff(double ours, double theirs) { return theirs > 0 ? 100.0 * (ours - theirs) / theirs : 0; }

void BM_NetworkCurlAccuracy(benchmark::State& state) {
    Download measured;
    for (auto _ : state) measured = measureDownload("127.0.0.1", freePort(), {});
    if (measured.curlTotal <= 0) {
        state.SkipWithError("the download did not run (python3 and curl are needed)");
        return;
    }
    state.counters["curl_MB"] = measured.curlTotal / 1e6;
    state.counters["ours_MB"] = measured.ourTotal / 1e6;
    state.counters["total_off_pct"] = percentOff(measured.ourTotal, measured.curlTotal);
    state.counters["rate_MiBps_tick3"] = measured.rateAfterThree / 1048576.0;
    state.counters["rate_off_pct"] = percentOff(measured.rateAfterThree, 20.0 * 1048576);
    if (measured.ssReceived)
        state.counters["vs_ss_pct"] = percentOff(measured.ourReceivedThen, *measured.ssReceived);
    const bool met = std::abs(percentOff(measured.ourTotal, measured.curlTotal)) <= 1 &&
                     std::abs(percentOff(measured.rateAfterThree, 20.0 * 1048576)) <= 10;
    state.SetLabel(met ? "met" : "MISSED");
}
BENCHMARK(BM_NetworkCurlAccuracy)->Iterations(1)->Unit(benchmark::kSecond);

// The veth's received bytes (/proc/net/dev) on the host side.
double interfaceReceived(const std::string& name) {
    std::istringstream lines(readAll("/proc/net/dev"));
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string interface = line.substr(0, colon);
        interface.erase(0, interface.find_first_not_of(' '));
        if (interface != name) continue;
        std::istringstream fields(line.substr(colon + 1));
        double received = 0;
        fields >> received;
        return received;
    }
    return 0;
}

void BM_NetworkVethAccuracy(benchmark::State& state) {
    if (::geteuid() != 0 || !bench::runProgram({"ip", "-V"}).ran) {
        state.SkipWithError("needs root and ip (iproute2)");
        return;
    }
    const std::string ns = "vantrybench";
    bench::runProgram({"ip", "netns", "del", ns});
    const std::vector<std::vector<std::string>> setup{
        {"ip", "netns", "add", ns},
        {"ip", "link", "add", "vantry-h", "type", "veth", "peer", "name", "vantry-n"},
        {"ip", "link", "set", "vantry-n", "netns", ns},
        {"ip", "addr", "add", "10.201.0.1/24", "dev", "vantry-h"},
        {"ip", "link", "set", "vantry-h", "up"},
        {"ip", "netns", "exec", ns, "ip", "addr", "add", "10.201.0.2/24", "dev", "vantry-n"},
        {"ip", "netns", "exec", ns, "ip", "link", "set", "vantry-n", "up"},
        {"ip", "netns", "exec", ns, "ip", "link", "set", "lo", "up"},
    };
    for (const auto& step : setup) {
        if (!bench::runProgram(step).ran) {
            bench::runProgram({"ip", "netns", "del", ns});
            state.SkipWithError("could not make the namespace and veth pair");
            return;
        }
    }
    const double before = interfaceReceived("vantry-h");
    const bool haveNethogs = bench::runProgram({"nethogs", "-V"}).ran;
    const std::string hogsOut = std::filesystem::temp_directory_path() / "vantry-bench-nethogs.out";
    std::optional<Child> hogs;
    // Trace mode, totals in bytes, refreshed every second, on the veth alone.
    if (haveNethogs) hogs.emplace(std::vector<std::string>{"nethogs", "-t", "-v", "2", "-d", "1", "vantry-h"}, hogsOut);
    Download measured;
    for (auto _ : state) measured = measureDownload("10.201.0.2", 8801, {"ip", "netns", "exec", ns}, true);
    const double veth = interfaceReceived("vantry-h") - before;
    if (hogs) {
        std::this_thread::sleep_for(2s);
        hogs->stop();
    }
    bench::runProgram({"ip", "netns", "del", ns});
    if (measured.curlTotal <= 0) {
        state.SkipWithError("the download did not run");
        return;
    }
    state.counters["curl_MB"] = measured.curlTotal / 1e6;
    state.counters["ours_MB"] = measured.ourTotal / 1e6;
    state.counters["veth_MB"] = veth / 1e6;
    state.counters["vs_veth_pct"] = percentOff(measured.ourTotal, veth);
    double nethogs = 0;
    if (haveNethogs) {
        // The last "curl/<pid>/<uid>  sent  received" line: totals so far.
        std::istringstream lines(readAll(hogsOut));
        std::string line;
        static const std::regex row(R"(curl/\d+/\d+\s+([\d.e+]+)\s+([\d.e+]+))");
        while (std::getline(lines, line)) {
            std::smatch match;
            if (std::regex_search(line, match, row)) nethogs = std::stod(match[2]);
        }
        std::filesystem::remove(hogsOut);
        state.counters["nethogs_MB"] = nethogs / 1e6;
        state.counters["vs_nethogs_pct"] = percentOff(measured.ourTotal, nethogs);
        // How far nethogs' own capture is from the interface's counter.
        state.counters["nethogs_vs_veth_pct"] = percentOff(nethogs, veth);
    }
    const bool met = std::abs(percentOff(measured.ourTotal, veth)) <= 5 &&
                     (!haveNethogs || std::abs(percentOff(measured.ourTotal, nethogs)) <= 5);
    state.SetLabel(std::string(met ? "met" : "MISSED") + (haveNethogs ? "" : " (no nethogs)"));
}
BENCHMARK(BM_NetworkVethAccuracy)->Iterations(1)->Unit(benchmark::kSecond);

// MARK: - Views

std::vector<FlowNode> bigTree(double rate) {
    std::vector<FlowNode> tree;
    for (int a = 0; a < 200; ++a) {
        FlowNode app;
        app.id = "/usr/bin/app" + std::to_string(a);
        app.name = "app" + std::to_string(a);
        app.downBps = rate * a;
        app.upBps = rate;
        app.pids = {1000 + a};
        app.subtitle = "20 hosts";
        std::vector<FlowNode> hosts;
        for (int h = 0; h < 20; ++h) {
            FlowNode host;
            host.kind = FlowNode::Kind::host;
            host.name = "host" + std::to_string(h) + ".example";
            host.id = app.id + "|" + host.name;
            host.remote = "198.51.100." + std::to_string(h) + ":443";
            host.subtitle = host.remote;
            hosts.push_back(std::move(host));
        }
        app.children = std::move(hosts);
        tree.push_back(std::move(app));
    }
    return tree;
}

void BM_FlowListRedraw(benchmark::State& state) {
    if (!bench::widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    VantryModel model;
    std::map<std::string, std::vector<double>> histories;
    for (int a = 0; a < 200; ++a) histories["/usr/bin/app" + std::to_string(a)] = std::vector<double>(60, a);
    model.network().setUsageHistory(histories);
    std::optional<std::string> selection = "/usr/bin/app3";
    TrafficFlowList list(model.network(), Binding<std::optional<std::string>>::to(selection), {});
    list.resize(640, 900);
    list.show();
    QPixmap canvas(list.size());
    double rate = 1;
    list.setTree(bigTree(rate));
    for (int a = 0; a < 200; ++a) list.setExpanded("/usr/bin/app" + std::to_string(a), true);
    for (auto _ : state) {
        list.setTree(bigTree(rate += 1));
        list.render(&canvas);
    }
    state.counters["rows"] = static_cast<double>(list.rowIds().size());
}
BENCHMARK(BM_FlowListRedraw)->Unit(benchmark::kMillisecond);

// Runs the event loop for `seconds`; answers the share of one core used.
double cpuShareOver(double seconds) {
    const double cpuBefore = bench::ownCpuSeconds();
    const auto wallBefore = Clock::now();
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)), qApp,
                       [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    const double wall = secondsSince(wallBefore);
    return wall > 0 ? 100.0 * (bench::ownCpuSeconds() - cpuBefore) / wall : 0;
}

void BM_StackedChartIdle(benchmark::State& state) {
    if (!bench::widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    VantryModel model;
    std::vector<AppBandwidth> usage(6);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < usage.size(); ++i) {
        usage[i].id = "/usr/bin/app" + std::to_string(i);
        ids.push_back(usage[i].id);
    }
    QWidget window;
    window.resize(900, 140);
    auto* chart = new TrafficStackedAreas(model.network(), ids, 300, &window);
    chart->resize(900, 116);
    window.show();
    // A new sample every 2 s, as the usage job publishes, for the whole run.
    QTimer feed;
    double step = 0;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        step += 1;
        for (std::size_t i = 0; i < usage.size(); ++i) usage[i].downBps = 1e5 * (1 + i) * (1 + std::sin(step + i));
        model.network().setUsage(usage);
    });
    feed.start(2000);
    double shown = 0;
    double hidden = 0;
    int wakes = 0;
    for (auto _ : state) {
        window.show();
        const int before = chart->framesWoken();
        shown = cpuShareOver(10);
        wakes = chart->framesWoken() - before;
        window.hide();
        hidden = cpuShareOver(10);
    }
    state.counters["shown_core_pct"] = shown;
    state.counters["frame_wakes_per_s"] = wakes / 10.0;
    state.counters["hidden_core_pct"] = hidden;
    state.SetLabel(std::string("shown < 5 %: ") + (shown < 5 ? "met" : "MISSED"));
}
BENCHMARK(BM_StackedChartIdle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
