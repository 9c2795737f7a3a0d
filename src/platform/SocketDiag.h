#pragma once

#include <array>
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

// The kernel's address of a socket as a dump gives it (inet_diag_sockid:
// both ports and addresses, the bound interface, the cookie), to ask after
// that very socket again.
using DiagSocketId = std::array<std::uint8_t, 48>;

// One socket of a dump.
struct DiagSocket {
    std::uint64_t cookie = 0;  // the kernel's id of the socket, stable for its life
    std::uint32_t inode = 0;   // 0 for a socket no file holds any more
    std::uint32_t uid = 0;
    SocketFamily family = SocketFamily::inet;
    // What the peer took: the bytes it acknowledged (received, for the
    // reading side), each once however often it was retransmitted, the SYN
    // and the FIN left out (a closed socket's received count may still hold
    // the peer's FIN); nothing when the tcp_info attribute is missing or too
    // short to hold them.
    std::optional<std::uint64_t> received;
    std::optional<std::uint64_t> sent;
    // The length of the tcp_info attribute (0 when there was none).
    std::size_t infoLength = 0;
    std::uint8_t state = 0;  // the kernel's TCP state number (1 established, 10 listening)
    DiagSocketId id{};
    friend bool operator==(const DiagSocket&, const DiagSocket&) = default;
};

// Whether a dump of the traffic's sockets asks for this TCP state: every
// state but listening, time-wait and new-syn-recv.
bool isDumpedState(std::uint8_t state);

// An address of one of this computer's interfaces, laid out as a socket's
// id holds one (IPv4 in the first four bytes).
struct MachineAddress {
    SocketFamily family = SocketFamily::inet;
    std::array<std::uint8_t, 16> bytes{};
    friend bool operator==(const MachineAddress&, const MachineAddress&) = default;
};

// The addresses of this computer's interfaces (getifaddrs); empty when they
// cannot be listed.
std::vector<MachineAddress> machineAddresses();

// Whether a socket's traffic stays on this computer: its far end is a
// loopback address (127/8, ::1, ::ffff:127/104) or one of `own` (an
// IPv4-mapped IPv6 address matches its IPv4 form).
bool staysOnMachine(const DiagSocket& socket, const std::vector<MachineAddress>& own);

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

// What exact lookups of known sockets brought.
struct DiagLookup {
    // The sockets asked after that the kernel still holds in a state a dump
    // asks for (isDumpedState), with their counts now.
    std::vector<DiagSocket> sockets;
    // Every socket asked after was answered: found, or no longer held (not
    // found, its addresses reused by another socket, in time-wait or
    // listening). Otherwise nothing of it is to be trusted: a refusal, a
    // reply lost or the deadline leaves it incomplete and a dump must stand
    // for it.
    bool complete = false;
    std::vector<std::size_t> shortLengths;
    bool bufferFilled = false;
};

// The answer to one lookup.
struct DiagLookupReply {
    enum class Kind { pending, found, gone, refused };
    Kind kind = Kind::pending;
    DiagSocket socket;  // when found
};

// The requests asking after each socket by its family and id, one message
// each, sequences `firstSequence`, `firstSequence + 1`, … in order, to be
// sent in one datagram (the kernel answers each message of it).
std::vector<std::uint8_t> diagLookupRequests(const std::vector<DiagSocket>& sockets, std::uint32_t firstSequence);

// Reads lookup replies out of received bytes into `replies`, the reply of
// sequence `firstSequence + i` into `replies[i]`: a socket message is
// found; an error of ENOENT (no such socket) or ESTALE (another cookie at
// its addresses) is gone; any other error is refused. Messages of other
// sequences are skipped.
void readDiagLookupReplies(const std::uint8_t* bytes, std::size_t length, std::uint32_t firstSequence,
                           std::vector<DiagLookupReply>& replies, std::vector<std::size_t>& shortLengths);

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

// The older request for both families' sockets in `states` (bits
// 1 << state), without tcp_info.
std::vector<std::uint8_t> diagDumpStatesRequest(std::uint32_t states, std::uint32_t sequence);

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
    // Both families' TCP sockets in `states` (bits 1 << state), without
    // tcp_info. A dump of listeners only walks the kernel's small listening
    // table and skips the established one. By default refused.
    virtual DiagDump dumpStates(std::uint32_t states, std::chrono::steady_clock::time_point deadline);
    // Each of `known` (sockets of earlier dumps) asked after by its
    // addresses and cookie, with its tcp_info. By default unanswered, so a
    // dump stands for it.
    virtual DiagLookup lookUp(const std::vector<DiagSocket>& known, std::chrono::steady_clock::time_point deadline);

    // Above this many known sockets a dump may cost less than asking after
    // each: a lookup costs about 2 us, a dump about 4.5 ns for each bucket of
    // the established table however few the sockets (BM_SocketReading). The
    // kernel sizes the table by memory, a bucket for each 128 KB: 1.2 ms
    // for 24 GB, 0.3 ms for 8 GB, where 128 lookups cost 0.25 ms.
    static constexpr std::size_t kLookupLimit = 128;
};

// The netlink socket. Not thread-safe: the caller serialises dumps.
class SocketDiag final : public SocketDumping {
public:
    // The socket, or nothing when the kernel offers no sock_diag. Without
    // `destroyNotices` it does not listen for destroyed sockets.
    static std::unique_ptr<SocketDiag> open(bool destroyNotices = true);
    ~SocketDiag() override;
    SocketDiag(const SocketDiag&) = delete;
    SocketDiag& operator=(const SocketDiag&) = delete;

    DiagDump dump(SocketFamily family, std::chrono::steady_clock::time_point deadline) override;
    // One walk for both families; one dump per family on a kernel that
    // refuses the older request.
    DiagDump dumpBoth(std::chrono::steady_clock::time_point deadline) override;
    DiagDump destroyed() override;
    DiagDump dumpStates(std::uint32_t states, std::chrono::steady_clock::time_point deadline) override;
    // In batches of kLookupBatch requests a datagram, each batch's replies
    // read before the next is sent, so the replies never overrun the
    // receive buffer. None above kLookupLimit.
    DiagLookup lookUp(const std::vector<DiagSocket>& known, std::chrono::steady_clock::time_point deadline) override;

    static constexpr std::size_t kBufferSize = 65536;
    static constexpr std::size_t kLookupBatch = 64;

private:
    SocketDiag(int fd, int destroyFd) : fd_(fd), destroyFd_(destroyFd) {}
    static void configure(int fd);
    // Sends a request on a socket with no reading left unfinished.
    bool send(const std::vector<std::uint8_t>& request);
    // One datagram into `buffer_`, waited for until `deadline`; 0 when none
    // came or the socket failed.
    std::size_t receive(std::chrono::steady_clock::time_point deadline, bool& filled);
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
