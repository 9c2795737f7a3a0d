#include "base/SentenceLanguage.h"

#include <unicode/locid.h>

#include <cstdlib>
#include <mutex>

namespace vantry {

namespace {

struct Held {
    std::mutex mutex;
    std::string code = kSourceLanguage;
};

Held& held() {
    static Held instance;
    return instance;
}

// A POSIX locale name as ICU names it: "de_DE.UTF-8@euro" is "de_DE",
// "C" and "POSIX" (with or without a codeset) are "en_US_POSIX".
std::string icuNameOfPosix(std::string name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return "en_US_POSIX";
    return name;
}

// A translation's code ("en", "pt-BR", "zh_Hans") as an ICU locale.
icu::Locale languageLocale(const std::string& code) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(code, status);
    if (U_FAILURE(status) || locale.isBogus() || std::string(locale.getLanguage()).empty()) {
        locale = icu::Locale(code.c_str());
    }
    return locale;
}

}  // namespace

std::string sentenceLanguage() {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    return h.code;
}

void setSentenceLanguage(std::string code) {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.code = code.empty() ? std::string(kSourceLanguage) : std::move(code);
}

std::string sentenceLocale(const std::string& user) {
    const icu::Locale language = languageLocale(sentenceLanguage());
    const icu::Locale own = user.empty() ? icu::Locale::getDefault() : icu::Locale(icuNameOfPosix(user).c_str());
    if (!own.isBogus() && std::string(own.getLanguage()) == language.getLanguage()) return own.getName();
    return language.getName();
}

std::string digitLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const icu::Locale set(icuNameOfPosix(value).c_str());
            if (!set.isBogus() && *set.getLanguage()) return set.getName();
        }
    }
    return sentenceLocale();
}

}  // namespace vantry
