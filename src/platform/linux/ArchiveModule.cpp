#include "platform/ArchiveModule.h"

#include "platform/linux/LoadableModule.h"

namespace vantry {

namespace {

constexpr const char* kArchiveModuleFile = "libvantry_archives.so";

}  // namespace

std::vector<std::string> archiveModuleCandidates(const std::string& programFolder) {
    return moduleCandidates(programFolder, kArchiveModuleFile);
}

const ArchiveModule* archiveModule() {
    static const auto* const module = static_cast<const ArchiveModule*>(
        loadModule(kArchiveModuleFile, "vantry_archives_module", kArchiveModuleVersion, "archive listings are unavailable"));
    return module;
}

}  // namespace vantry
