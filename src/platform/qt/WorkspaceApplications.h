#pragma once

#include "platform/DefaultApplicationLookup.h"
#include "platform/DesktopApplications.h"

#include <string>
#include <vector>

namespace vantry {

// Default applications on a freedesktop system: the file's type (and its
// parent types) from the shared MIME database, the application from the
// desktop entries and mimeapps.list files. Application paths are the
// .desktop files.
class WorkspaceApplications : public DefaultApplicationLookup {
public:
    static constexpr const char* kOwnDesktopId = "com.dunmarrow.vantry.desktop";

    explicit WorkspaceApplications(DesktopApplications::Folders folders = DesktopApplications::Folders::current());

    std::optional<std::string> applicationFor(const std::string& file) const override;
    std::string displayName(const std::string& application) const override;
    std::optional<std::string> ownApplication() const override;

    // The file's MIME type followed by its parent types.
    static std::vector<std::string> mimeTypesOf(const std::string& file);

private:
    DesktopApplications applications_;
};

}  // namespace vantry
