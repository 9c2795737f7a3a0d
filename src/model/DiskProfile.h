#pragma once

#include <string>

namespace vantry {

// The profile of a disk: names, file system, SMART status, medium, encryption.
struct DiskProfile {
    std::string volumeName;
    std::string mediaName;
    std::string fileSystem;
    std::string smartStatus;
    bool solidState = false;
    bool encrypted = false;
};

}  // namespace vantry
