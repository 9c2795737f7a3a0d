#pragma once

// What the process table reads of a process beyond its records: its
// arguments and environment (ProcessArguments.cpp), its open descriptors,
// mappings and control group (ProcessDescriptors.cpp).

#include "platform/ProcessTable.h"

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::procfiles {

// As ProcessTable::readProcessArguments, through the process's folder.
ProcessArguments readArgumentsAt(int folder, std::vector<char>& buffer);
// As ProcessTable::parseProcessArguments.
ProcessArguments parseArguments(std::string_view cmdline, std::string_view environment);
// As ProcessTable::apiKeyEnvNames.
const std::vector<std::string_view>& apiKeyNames();

// The unified hierarchy's group in the text of a cgroup file.
std::string unifiedControlGroup(std::string_view text);
// As the ProcessTable members of the same names, below `root`.
void forEachOpenDescriptor(const std::string& root, pid_t pid, const std::function<bool(const OpenDescriptor&)>& visit);
std::optional<int> descriptorFlags(const std::string& root, pid_t pid, int fd);
bool descriptorIsRegularFile(const std::string& root, pid_t pid, int fd);
std::vector<std::string> readMappedPaths(const std::string& root, pid_t pid, std::size_t maxRegions);

}  // namespace vantry::procfiles
