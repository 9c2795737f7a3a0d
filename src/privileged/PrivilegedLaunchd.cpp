#include "privileged/PrivilegedLaunchd.h"

#include "platform/PropertyList.h"
#include "privileged/PrivilegedPath.h"
#include "privileged/PrivilegedRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vantry::PrivilegedLaunchd {

namespace P = PrivilegedPath;

namespace {

// An open property-list file: the descriptor and what fstat says of it.
class OpenedFile {
public:
    explicit OpenedFile(std::string_view path) {
        // O_NONBLOCK: a FIFO put in place of the file must not hang the helper.
        auto opened = P::openWithoutFollowing(path, O_RDONLY | O_NONBLOCK);
        if (!opened) return;
        fd_ = *opened;
        if (::fstat(fd_, &info_) != 0) close();
    }
    ~OpenedFile() { close(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    FileSafety safety() const {
        if (fd_ < 0 || !S_ISREG(info_.st_mode) || info_.st_size > kLargestPropertyList) return FileSafety::unusable;
        if (info_.st_uid != 0) return FileSafety::unsafe;
        if (info_.st_mode & (S_IWGRP | S_IWOTH)) return FileSafety::unsafe;
        return FileSafety::safe;
    }

    std::optional<std::string> label() const {
        if (fd_ < 0 || !S_ISREG(info_.st_mode)) return std::nullopt;
        std::string bytes;
        char buffer[65536];
        while (true) {
            ssize_t got = ::pread(fd_, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::nullopt;
            if (got == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            // A file that grew past the limit since fstat is not read on.
            if (static_cast<long long>(bytes.size()) > kLargestPropertyList) return std::nullopt;
        }
        auto parsed = parsePropertyList(bytes);
        if (!parsed || !parsed->isDictionary()) return std::nullopt;
        const auto* value = parsed->find("Label");
        if (!value || !value->isString()) return std::nullopt;
        return *value->asString();
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    struct stat info_ {};
};

}  // namespace

std::string domainText(const Domain& domain) {
    if (const auto* gui = std::get_if<GuiDomain>(&domain)) return "gui/" + std::to_string(gui->uid);
    return "system";
}

std::string serviceTarget(const Domain& domain, std::string_view label) {
    return domainText(domain) + "/" + std::string(label);
}

bool isValidLabel(std::string_view label) {
    if (label.empty() || label.size() > kLongestLabel) return false;
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return kLabelAlphabet.find(c) != std::string_view::npos; });
}

bool hasValidShape(std::string_view plistPath, std::string_view label) {
    if (!isValidLabel(label)) return false;
    if (!PrivilegedRemoval::hasValidShape(plistPath)) return false;
    auto info = P::lstatSystemPath(plistPath);
    if (info && S_ISLNK(info->st_mode)) return false;
    if (PrivilegedRemoval::hasSymlinkedAncestor(plistPath)) return false;
    if (!plistPath.ends_with(".plist")) return false;
    std::string parent = P::deletingLastComponent(plistPath);
    return parent == kAgentsFolder || parent == kDaemonsFolder;
}

FileSafety fileSafety(std::string_view plistPath) { return OpenedFile(plistPath).safety(); }

std::optional<std::string> declaredLabel(std::string_view plistPath) { return OpenedFile(plistPath).label(); }

Outcome evaluate(std::string_view plistPath, std::string_view label, uid_t peerUid) {
    if (!hasValidShape(plistPath, label)) return Refused{Refusal::shape};
    if (P::lowercased(label).starts_with("com.apple.")) return Refused{Refusal::appleNamespace};
    if (label == kOwnLabel) return Refused{Refusal::ownService};
    // The agents the removal rules protect are not switched off either.
    if (PrivilegedRemoval::namesSecurityAgent(label)) return Refused{Refusal::securityAgent};
    OpenedFile file(plistPath);
    switch (file.safety()) {
        case FileSafety::unusable: return Refused{Refusal::unreadable};
        case FileSafety::unsafe: return Refused{Refusal::unsafeOwnership};
        case FileSafety::safe: break;
    }
    auto declared = file.label();
    if (!declared) return Refused{Refusal::unreadable};
    if (*declared != label) return Refused{Refusal::labelMismatch};
    std::string parent = P::deletingLastComponent(plistPath);
    if (parent == kDaemonsFolder) return Allowed{SystemDomain{}};
    if (parent == kAgentsFolder) return Allowed{GuiDomain{peerUid}};
    return Refused{Refusal::shape};
}

}  // namespace vantry::PrivilegedLaunchd
