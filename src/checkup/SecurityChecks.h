#pragma once

#include "checkup/Check.h"
#include "checkup/CheckupProbes.h"
#include "checkup/LinuxCheckupReadings.h"

#include <functional>

namespace vantry {

// The security group: whether the computer's own protections are on and
// current. Each reads through a reader the table hands in.

template <class T>
using CheckReader = std::function<std::expected<T, ProbeError>()>;

// "Disk encryption": whether the root file system sits on an encrypted device.
class FileVaultCheck final : public Check {
public:
    FileVaultCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, CheckReader<bool> encrypted)
        : Check(std::move(id), category, std::move(title), tier), encrypted_(std::move(encrypted)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<bool> encrypted_;
};

// "Secure Boot": whether the firmware starts only signed boot software.
class SIPCheck final : public Check {
public:
    SIPCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, CheckReader<bool> enabled)
        : Check(std::move(id), category, std::move(title), tier), enabled_(std::move(enabled)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<bool> enabled_;
};

// "System packages": whether every installed package is whole.
class SignedSystemVolumeCheck final : public Check {
public:
    SignedSystemVolumeCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                            CheckReader<LinuxCheckupReadings::PackageHealth> packages)
        : Check(std::move(id), category, std::move(title), tier), packages_(std::move(packages)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<LinuxCheckupReadings::PackageHealth> packages_;
};

// "App confinement": whether the kernel confines programs.
class GatekeeperCheck final : public Check {
public:
    GatekeeperCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, CheckReader<bool> enabled)
        : Check(std::move(id), category, std::move(title), tier), enabled_(std::move(enabled)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<bool> enabled_;
};

// "Firewall": whether incoming connections are filtered, and if not, who
// can be reached.
class FirewallCheck final : public Check {
public:
    FirewallCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, CheckReader<bool> firewallIsOn,
                  CheckReader<CheckupProbes::ListeningReading> listeners)
        : Check(std::move(id), category, std::move(title), tier),
          firewallIsOn_(std::move(firewallIsOn)),
          listeners_(std::move(listeners)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<bool> firewallIsOn_;
    CheckReader<CheckupProbes::ListeningReading> listeners_;
};

// "Security updates": whether the package lists are fresh and nothing that
// fixes a security problem is waiting.
class XProtectCheck final : public Check {
public:
    static constexpr std::int64_t kStaleDays = 31;
    XProtectCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                  CheckReader<LinuxCheckupReadings::SecurityUpdates> updates)
        : Check(std::move(id), category, std::move(title), tier), updates_(std::move(updates)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<LinuxCheckupReadings::SecurityUpdates> updates_;
};

// "Hosts file": names the hosts file sends somewhere else.
class HostsFileCheck final : public Check {
public:
    HostsFileCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                   CheckReader<std::vector<CheckupProbes::HostsRedirect>> redirects)
        : Check(std::move(id), category, std::move(title), tier), redirects_(std::move(redirects)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<std::vector<CheckupProbes::HostsRedirect>> redirects_;
};

}  // namespace vantry
