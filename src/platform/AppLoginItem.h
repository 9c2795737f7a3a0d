#pragma once

#include "platform/DesktopApplications.h"

#include <expected>
#include <string>
#include <string_view>

namespace vantry {

// The app's own login item: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/com.dunmarrow.vantry.desktop, which starts the
// app's executable when the user logs in. Registering writes it (atomically),
// unregistering removes it. It is enabled while it is there and the session
// would start it (not Hidden=true, not X-GNOME-Autostart-enabled=false). An
// approval step does not exist here.
class AppLoginItem {
public:
    enum class Status { notRegistered, enabled };

    enum class Error {
        notWritten,         // the autostart folder or the entry could not be written
        notRemoved,         // the entry could not be removed
        unusableExecutable  // the executable's path cannot be written into an entry
    };

    static constexpr std::string_view kFileName = "com.dunmarrow.vantry.desktop";

    virtual ~AppLoginItem() = default;
    virtual Status status() const = 0;
    virtual std::expected<void, Error> registerItem() = 0;
    virtual std::expected<void, Error> unregisterItem() = 0;
};

std::string_view userMessage(AppLoginItem::Error error);

// The autostart entry in the user's own autostart folder of `folders`,
// starting `executable` (an absolute path).
class AutostartLoginItem final : public AppLoginItem {
public:
    AutostartLoginItem(DesktopApplications::Folders folders, std::string executable);

    Status status() const override;
    std::expected<void, Error> registerItem() override;
    std::expected<void, Error> unregisterItem() override;

    std::string path() const;
    // The entry's text; nothing when the path cannot be written into one.
    static std::optional<std::string> entryText(const std::string& executable);

private:
    DesktopApplications::Folders folders_;
    std::string executable_;
};

}  // namespace vantry
