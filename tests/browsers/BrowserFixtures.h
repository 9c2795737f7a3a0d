#pragma once

#include "browsers/BrowserInventory.h"
#include "support/TestEnvironment.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace vantry::test {

// Google Chrome as the Chromium fixtures lay out its folder.
inline const BrowserDescriptor kChrome{"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium,
                                       "Google/Chrome"};

// A 32-letter extension id from one letter, so fixtures read plainly.
inline std::string extensionID(char letter) { return std::string(32, letter); }

// Writes one Chromium extension version folder with its manifest.
inline std::string writeChromiumExtension(TempFolder& home, std::string_view profileFolder, const std::string& id,
                                          std::string_view version, std::string_view manifest) {
    const std::string folder = std::string(profileFolder) + "/Extensions/" + id + "/" + std::string(version);
    home.write(folder + "/manifest.json", manifest);
    return home / folder;
}

// Turns a folder unreadable for this thread: mode 000, and while the scope
// lasts even root loses the capabilities that would read it anyway.
class UnreadableFolder {
public:
    explicit UnreadableFolder(std::string path) : path_(std::move(path)) {
        ::chmod(path_.c_str(), 0);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~UnreadableFolder() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
        ::chmod(path_.c_str(), 0755);
    }
    UnreadableFolder(const UnreadableFolder&) = delete;
    UnreadableFolder& operator=(const UnreadableFolder&) = delete;

private:
    std::string path_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

}  // namespace vantry::test
