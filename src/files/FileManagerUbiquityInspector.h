#pragma once

#include <string>

namespace vantry {

// Whether a folder is kept in a cloud drive that syncs it.
class UbiquityInspecting {
public:
    virtual ~UbiquityInspecting() = default;
    virtual bool isUbiquitous(const std::string& folder) const = 0;
};

// Linux marks no item as synced by the system's cloud drive, so no folder
// reads as ubiquitous here.
class FileManagerUbiquityInspector : public UbiquityInspecting {
public:
    bool isUbiquitous(const std::string&) const override { return false; }
};

}  // namespace vantry
