#include "platform/FormatsModule.h"

#include "platform/Log.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#ifndef VANTRY_FORMATS_MODULE_FROM_PROGRAM
#define VANTRY_FORMATS_MODULE_FROM_PROGRAM "../lib/vantry"
#endif

namespace vantry {

namespace {

constexpr const char* kModuleName = "libvantry_formats.so";

using Entry = const FormatsModule* (*)(int version);

const FormatsModule* load() {
    static const Log log("launch");
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        log.error("the formats module was not loaded: this program's own path is unknown ({})", error.message());
        return nullptr;
    }
    std::string failures;
    for (const std::string& candidate : formatsModuleCandidates(program.parent_path().string())) {
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        // Local: its libraries' symbols stay out of the program's lookups.
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failures += std::string(" ") + ::dlerror();
            continue;
        }
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, "vantry_formats_module"));
        const FormatsModule* module = entry ? entry(kFormatsModuleVersion) : nullptr;
        if (module) return module;
        failures += " " + candidate + " is of another build;";
        ::dlclose(handle);
    }
    if (failures.empty()) failures = " not found";
    log.error("the formats module was not loaded, so PDF pages, previews and file digests are unavailable "
              "(program {}):{}",
              priv(program.string()), priv(failures));
    return nullptr;
}

}  // namespace

std::vector<std::string> formatsModuleCandidates(const std::string& programFolder) {
    const std::filesystem::path folder(programFolder);
    return {(folder / VANTRY_FORMATS_MODULE_FROM_PROGRAM / kModuleName).lexically_normal().string(),
            (folder / kModuleName).string()};
}

const FormatsModule* formatsModule() {
    static const FormatsModule* const module = load();
    return module;
}

}  // namespace vantry
