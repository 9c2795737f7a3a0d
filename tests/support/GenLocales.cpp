#include "support/GenLocales.h"

#include "platform/CommandRunner.h"
#include "support/TestEnvironment.h"

#include <unicode/locid.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace vantry::test {

namespace {

// Beside the programs of the build tree, so every test program of one build
// shares them and a new build tree compiles its own.
std::string localeCache() {
#ifdef VANTRY_DAEMON_EXECUTABLE
    return std::filesystem::path(VANTRY_DAEMON_EXECUTABLE).parent_path() / "test-locales";
#else
    return TestEnvironment::sandbox() + "/locales";
#endif
}

// The variables a locale is read from, all saved and restored together.
const char* const kLocaleVariables[] = {"LOCPATH", "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC",
                                        "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES"};

bool compiledAt(const std::string& folder) {
    struct stat info {};
    return ::stat((folder + "/LC_CTYPE").c_str(), &info) == 0 && ::stat((folder + "/LC_TIME").c_str(), &info) == 0;
}

// Compiles one locale beside its final place and moves it there whole, so a
// process that finds the folder finds it complete.
std::string compileOne(const std::string& cache, const std::string& name) {
    const std::string final = cache + "/" + name;
    if (compiledAt(final)) return {};
    const std::string source = name.substr(0, name.find('.'));
    if (::access(("/usr/share/i18n/locales/" + source).c_str(), R_OK) != 0) {
        return "no locale source for " + source + " (run scripts/bootstrap: it installs the locales package)";
    }
    const std::string scratch = cache + "/." + name + "." + std::to_string(::getpid());
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    auto made = runCommand("localedef", {"-i", source, "-f", "UTF-8", scratch}, 300.0);
    if (made.exit == -1) return "localedef is not there (run scripts/bootstrap)";
    if (!compiledAt(scratch)) {
        std::filesystem::remove_all(scratch, ignored);
        return "localedef could not compile " + name + ": " + made.err;
    }
    if (::rename(scratch.c_str(), final.c_str()) != 0) {
        // Another process got there first.
        std::filesystem::remove_all(scratch, ignored);
        if (!compiledAt(final)) return "cannot put the compiled " + name + " in place";
    }
    return {};
}

}  // namespace

const std::vector<std::string>& testLocales() {
    static const std::vector<std::string> locales = {"C", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8"};
    return locales;
}

rc::Gen<std::string> genLocale() { return rc::gen::elementOf(testLocales()); }

rc::Gen<LocaleSetting> genLocaleSetting() {
    return rc::gen::exec([] {
        LocaleSetting setting{*genLocale(), std::nullopt, std::nullopt};
        if (*rc::gen::element(false, true)) setting.numeric = *genLocale();
        if (*rc::gen::element(false, false, true)) setting.time = *genLocale();
        return setting;
    });
}

std::expected<std::string, std::string> compiledLocales() {
    static std::mutex once;
    static std::optional<std::expected<std::string, std::string>> answer;
    std::lock_guard lock(once);
    if (answer) return *answer;
    const std::string cache = localeCache();
    std::error_code error;
    std::filesystem::create_directories(cache, error);
    if (error) return *(answer = std::unexpected("cannot make " + cache + ": " + error.message()));
    std::vector<std::string> wanted = {"C.UTF-8"};
    for (const auto& name : testLocales()) {
        if (name != "C") wanted.push_back(name);
    }
    for (const auto& name : wanted) {
        if (auto problem = compileOne(cache, name); !problem.empty()) return *(answer = std::unexpected(problem));
    }
    return *(answer = cache);
}

struct ScopedLocale::Saved {
    std::vector<std::pair<std::string, std::optional<std::string>>> variables;
    std::string cLocale;
};

ScopedLocale::ScopedLocale(const LocaleSetting& setting) : saved_(std::make_unique<Saved>()) {
    for (const char* name : kLocaleVariables) {
        const char* value = std::getenv(name);
        saved_->variables.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_->cLocale = current ? current : "C";
    auto folder = compiledLocales();
    if (!folder) {
        problem_ = folder.error();
        return;
    }
    ::setenv("LOCPATH", folder->c_str(), 1);
    ::setenv("LANG", setting.lang.c_str(), 1);
    if (setting.numeric) ::setenv("LC_NUMERIC", setting.numeric->c_str(), 1);
    if (setting.time) ::setenv("LC_TIME", setting.time->c_str(), 1);
    if (std::setlocale(LC_ALL, "") == nullptr) problem_ = "the C library does not take the locale of " + setting.lang;
}

ScopedLocale::~ScopedLocale() {
    for (const auto& [name, value] : saved_->variables) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::setlocale(LC_ALL, saved_->cLocale.c_str());
}

ScopedIcuDefault::ScopedIcuDefault(const std::string& posixLocale) : saved_(icu::Locale::getDefault().getName()) {
    std::string name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (name == "C" || name == "POSIX") name = "en_US_POSIX";
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name.c_str()), status);
}

ScopedIcuDefault::~ScopedIcuDefault() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(saved_.c_str()), status);
}

}  // namespace vantry::test
