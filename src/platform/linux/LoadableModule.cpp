#include "platform/linux/LoadableModule.h"

#include "base/SystemErrorText.h"

#include "platform/Log.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

// Where the modules' folder is from the program's own; cmake/Install.cmake
// sets it from the install's layout.
#ifndef VANTRY_MODULES_FOLDER_FROM_PROGRAM
#define VANTRY_MODULES_FOLDER_FROM_PROGRAM "../lib/vantry"
#endif

namespace vantry {

namespace {

// Every entry point takes the version its caller was built with and answers
// its table, or nullptr for another version.
using ModuleEntry = const void* (*)(int version);

}  // namespace

const void* loadModule(const std::string& fileName, const char* entrySymbol, int version,
                       const std::string& whatIsLost) {
    static const Log log("launch");
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        log.error("The module {} was not loaded because this program's own path is unknown ({}), so {}.", fileName,
                  systemErrorText(error), whatIsLost);
        return nullptr;
    }
    std::string failures;
    for (const std::string& candidate : moduleCandidates(program.parent_path().string(), fileName)) {
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        // Local: its libraries' symbols stay out of the program's lookups.
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failures += std::string(" ") + ::dlerror() + ";";
            continue;
        }
        auto entry = reinterpret_cast<ModuleEntry>(::dlsym(handle, entrySymbol));
        if (const void* table = entry ? entry(version) : nullptr) return table;
        failures += " " + candidate + " is of another build;";
        ::dlclose(handle);
    }
    if (failures.empty()) failures = " it is in none of the places looked in;";
    failures.pop_back();
    log.error("The module {} was not loaded beside the program {} ({}), so {}.", fileName, priv(program.string()),
              priv(failures.substr(1)), whatIsLost);
    return nullptr;
}

std::vector<std::string> moduleCandidates(const std::string& programFolder, const std::string& fileName) {
    const std::filesystem::path folder(programFolder);
    return {(folder / VANTRY_MODULES_FOLDER_FROM_PROGRAM / fileName).lexically_normal().string(),
            (folder / fileName).string()};
}

}  // namespace vantry
