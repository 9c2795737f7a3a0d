#include "daemon/PolkitAuthority.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>

namespace vantry::daemon {

namespace {

// An administrator typing a password is part of the call.
constexpr std::uint64_t kPromptMicroseconds = 10ULL * 60 * 1000 * 1000;
constexpr std::uint32_t kAllowUserInteraction = 1;

struct ThreadBus {
    sd_bus* bus = nullptr;
    ~ThreadBus() {
        if (bus) sd_bus_flush_close_unref(bus);
    }
};

std::string errorText(int error) { return std::strerror(error < 0 ? -error : error); }

// This thread's bus, opened on first use and again after it broke.
std::expected<sd_bus*, std::string> threadBus() {
    thread_local ThreadBus held;
    if (held.bus && sd_bus_is_open(held.bus) <= 0) {
        sd_bus_flush_close_unref(held.bus);
        held.bus = nullptr;
    }
    if (!held.bus) {
        int opened = sd_bus_open_system(&held.bus);
        if (opened < 0) {
            held.bus = nullptr;
            return std::unexpected("cannot reach the system bus: " + errorText(opened));
        }
    }
    return held.bus;
}

struct Message {
    sd_bus_message* message = nullptr;
    ~Message() { sd_bus_message_unref(message); }
};

struct BusError {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~BusError() { sd_bus_error_free(&error); }
};

}  // namespace

std::expected<AuthorityAnswer, std::string> checkAuthorization(const PeerProcess& subject, std::string_view actionId) {
    auto bus = threadBus();
    if (!bus) return std::unexpected(bus.error());
    Message call;
    int r = sd_bus_message_new_method_call(*bus, &call.message, "org.freedesktop.PolicyKit1",
                                           "/org/freedesktop/PolicyKit1/Authority",
                                           "org.freedesktop.PolicyKit1.Authority", "CheckAuthorization");
    const std::string action(actionId);
    if (r >= 0) r = sd_bus_message_open_container(call.message, 'r', "sa{sv}");
    if (r >= 0) r = sd_bus_message_append(call.message, "s", "unix-process");
    if (r >= 0) {
        r = sd_bus_message_append(call.message, "a{sv}", 3, "pid", "u", static_cast<std::uint32_t>(subject.pid()),
                                  "start-time", "t", subject.startTime(), "uid", "i",
                                  static_cast<std::int32_t>(subject.uid()));
    }
    if (r >= 0) r = sd_bus_message_close_container(call.message);
    if (r >= 0) r = sd_bus_message_append(call.message, "s", action.c_str());
    if (r >= 0) r = sd_bus_message_append(call.message, "a{ss}", 0);
    if (r >= 0) r = sd_bus_message_append(call.message, "us", kAllowUserInteraction, "");
    if (r < 0) return std::unexpected("cannot build the polkit request: " + errorText(r));

    Message reply;
    BusError error;
    r = sd_bus_call(*bus, call.message, kPromptMicroseconds, &error.error, &reply.message);
    if (r < 0) {
        return std::unexpected(std::string("polkit did not answer: ") +
                               (error.error.message ? error.error.message : errorText(r).c_str()));
    }
    AuthorityAnswer answer;
    int authorized = 0, challenge = 0;
    r = sd_bus_message_enter_container(reply.message, 'r', "bba{ss}");
    if (r >= 0) r = sd_bus_message_read(reply.message, "bb", &authorized, &challenge);
    if (r >= 0) r = sd_bus_message_enter_container(reply.message, 'a', "{ss}");
    while (r >= 0) {
        const char* key = nullptr;
        const char* value = nullptr;
        r = sd_bus_message_read(reply.message, "{ss}", &key, &value);
        if (r <= 0) break;
        if (std::strcmp(key, "polkit.dismissed") == 0 && value && std::strcmp(value, "") != 0) answer.dismissed = true;
    }
    if (r < 0) return std::unexpected("cannot read polkit's answer: " + errorText(r));
    answer.authorized = authorized != 0;
    answer.challenge = challenge != 0;
    return answer;
}

}  // namespace vantry::daemon
