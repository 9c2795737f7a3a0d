#pragma once

#include <rapidcheck.h>

#include <expected>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The locales sentences and numbers are checked under: C, en_US, de_DE,
// fr_FR and ja_JP, with LANG and LC_NUMERIC (and LC_TIME) set apart. The
// UTF-8 ones are compiled with localedef once per build tree into a private
// LOCPATH, so a test never depends on what the machine has generated.
namespace vantry::test {

// "C", then "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8".
const std::vector<std::string>& testLocales();

// What a process's locale variables say. LC_ALL is never set, so the
// categories can differ.
struct LocaleSetting {
    std::string lang;                     // LANG
    std::optional<std::string> numeric;   // LC_NUMERIC, when set apart
    std::optional<std::string> time;      // LC_TIME, when set apart
    friend bool operator==(const LocaleSetting&, const LocaleSetting&) = default;
    friend std::ostream& operator<<(std::ostream& out, const LocaleSetting& setting) {
        out << "LANG=" << setting.lang;
        if (setting.numeric) out << " LC_NUMERIC=" << *setting.numeric;
        if (setting.time) out << " LC_TIME=" << *setting.time;
        return out;
    }
};

// One of testLocales().
rc::Gen<std::string> genLocale();
// LANG from testLocales(), and about half the time LC_NUMERIC or LC_TIME from another.
rc::Gen<LocaleSetting> genLocaleSetting();

// The folder LOCPATH is pointed at, holding every UTF-8 test locale (and
// C.UTF-8), compiled on first use in the build tree (or the test
// sandbox when that is unknown) and kept for later runs; safe
// when several test processes compile at once. Fails with the reason
// (no localedef, no locale sources: run scripts/bootstrap, which installs them).
std::expected<std::string, std::string> compiledLocales();

// For its scope: LOCPATH at the compiled locales, LANG, LC_NUMERIC and
// LC_TIME as the setting says (LC_ALL and the other LC_* unset), and the C
// library's locale taken from them; everything restored at its end.
class ScopedLocale {
public:
    explicit ScopedLocale(const LocaleSetting& setting);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // "" when the setting is in force, else why not (the test should skip or fail with it).
    const std::string& problem() const { return problem_; }

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
    std::string problem_;
};

// For its scope: ICU's default locale as ICU takes it from LANG (or
// LC_ALL, LC_MESSAGES) when a process starts ("de_DE.UTF-8" is de_DE, "C"
// is en_US_POSIX). ICU reads it once per process, so a test that changes
// LANG sets this too to see what a new process would.
class ScopedIcuDefault {
public:
    explicit ScopedIcuDefault(const std::string& posixLocale);
    ~ScopedIcuDefault();
    ScopedIcuDefault(const ScopedIcuDefault&) = delete;
    ScopedIcuDefault& operator=(const ScopedIcuDefault&) = delete;

private:
    std::string saved_;
};

}  // namespace vantry::test
