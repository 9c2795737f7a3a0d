#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vantry {

// The kernel's running byte counts of this network namespace's TCP sockets,
// read without privileges through NETLINK_SOCK_DIAG (inet_diag with the
// tcp_info attribute). Only established and closing sockets are asked for:
// listeners move no bytes, and time-wait and new-syn-recv sockets carry no
// owner.

enum class SocketFamily { inet, inet6 };

// One socket of a dump.
struct DiagSocket {
    std::uint64_t cookie = 0;  // the kernel's id of the socket, stable for its life
    std::uint32_t inode = 0;   // 0 for a socket no file holds any more
    std::uint32_t uid = 0;
    SocketFamily family = SocketFamily::inet;
    // tcpi_bytes_received and tcpi_bytes_sent (tcpi_bytes_acked on kernels
    // without it); nothing when the tcp_info attribute is missing or too
    // short to hold them.
    std::optional<std::uint64_t> received;
    std::optional<std::uint64_t> sent;
    // The length of the tcp_info attribute (0 when there was none).
    std::size_t infoLength = 0;
    friend bool operator==(const DiagSocket&, const DiagSocket&) = default;
};

// What one dump of one family brought.
struct DiagDump {
    std::vector<DiagSocket> sockets;
    // The kernel said it was done and did not interrupt the dump: every
    // socket of the family is in `sockets`. A dump cut short by its deadline,
    // an error or an interruption holds only part of them.
    bool complete = false;
    // Messages or attributes too short for what they claim, by length, in
    // the order met; the reader skips them.
    std::vector<std::size_t> shortLengths;
    // A receive filled the whole buffer (the kernel may have dropped messages).
    bool bufferFilled = false;
    // The kernel answered the request with an error rather than sockets.
    bool refused = false;
};

// Reads the replies of one dump out of received bytes: the messages of
// sequence `sequence` (others, left from an earlier dump cut short, are
// skipped), each socket message with its tcp_info attribute, until the
// done or error message. Returns true once the dump has ended (done,
// error or interrupted); `dump.complete` tells whether it ended whole.
// Without a sequence every socket message is read (the kernel's notices of
// destroyed sockets carry none) and nothing ends the reading.
bool readDiagMessages(const std::uint8_t* bytes, std::size_t length, std::optional<std::uint32_t> sequence,
                      DiagDump& dump);

// The request of one dump, as sent to the kernel.
std::vector<std::uint8_t> diagDumpRequest(SocketFamily family, std::uint32_t sequence);

// The request of one dump of both families: the older inet_diag request,
// which the kernel answers from a single walk of its socket tables where
// the per-family request walks them once per family (each walk costs
// milliseconds on a machine with large tables, whatever the sockets).
std::vector<std::uint8_t> diagDumpBothRequest(std::uint32_t sequence);

// The dumps, behind an interface so tests hand in recorded ones.
class SocketDumping {
public:
    virtual ~SocketDumping() = default;
    // One family's TCP sockets, read until done or `deadline` has passed.
    virtual DiagDump dump(SocketFamily family, std::chrono::steady_clock::time_point deadline) = 0;
    // The TCP sockets of both families; complete only when every socket of
    // both is in it. By default one dump per family.
    virtual DiagDump dumpBoth(std::chrono::steady_clock::time_point deadline);
    // The TCP sockets destroyed since the last call, each with its final
    // counts, as the kernel announced them; none where it announces nothing.
    virtual DiagDump destroyed() { return {}; }
};

// The netlink socket. Not thread-safe: the caller serialises dumps.
class SocketDiag final : public SocketDumping {
public:
    // The socket, or nothing when the kernel offers no sock_diag.
    static std::unique_ptr<SocketDiag> open();
    ~SocketDiag() override;
    SocketDiag(const SocketDiag&) = delete;
    SocketDiag& operator=(const SocketDiag&) = delete;

    DiagDump dump(SocketFamily family, std::chrono::steady_clock::time_point deadline) override;
    // One walk for both families; one dump per family on a kernel that
    // refuses the older request.
    DiagDump dumpBoth(std::chrono::steady_clock::time_point deadline) override;
    DiagDump destroyed() override;

    static constexpr std::size_t kBufferSize = 65536;

private:
    SocketDiag(int fd, int destroyFd) : fd_(fd), destroyFd_(destroyFd) {}
    static void configure(int fd);
    DiagDump dumpWith(const std::vector<std::uint8_t>& request, std::uint32_t sequence,
                      std::chrono::steady_clock::time_point deadline);
    int fd_;
    // Subscribed to the TCP destroy notices of both families; -1 when the
    // kernel does not let this user listen.
    int destroyFd_;
    // The last dump was not read to its end.
    bool unfinished_ = false;
    std::uint32_t sequence_ = 0;
    bool bothRefused_ = false;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kBufferSize);
};

}  // namespace vantry
