#include "platform/FormatsModule.h"

#include "platform/linux/LoadableModule.h"

namespace vantry {

namespace {

constexpr const char* kFormatsModuleFile = "libvantry_formats.so";

}  // namespace

std::vector<std::string> formatsModuleCandidates(const std::string& programFolder) {
    return moduleCandidates(programFolder, kFormatsModuleFile);
}

const FormatsModule* formatsModule() {
    static const auto* const module = static_cast<const FormatsModule*>(loadModule(
        kFormatsModuleFile, "vantry_formats_module", kFormatsModuleVersion, "PDF page counts and previews are unavailable"));
    return module;
}

}  // namespace vantry
