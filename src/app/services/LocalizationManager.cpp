/*
 * Keeps the user's language choice in step with its two stored settings, and works out which
 * languages to offer and which one to load at launch. A choice enters through setSelection, which
 * stores it, writes both settings and then signals the change; the constructor restores a saved
 * choice by the same path. The work of listing, naming and picking the launch language sits in
 * static functions, so it can be done from a list of codes without an instance.
 */
#include "app/services/LocalizationManager.h"

#include "base/SentenceLanguage.h"
#include "platform/PreferenceDomain.h"

#include <QDir>
#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <unordered_set>

namespace vantry {

namespace {

// Falls back to ICU's own locale parser when the code is not a well-formed language tag, so the
// caller gets a locale either way.
icu::Locale localeForCode(const std::string& code) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(code, status);
    if (U_FAILURE(status) || locale.isBogus()) return icu::Locale(code.c_str());
    return locale;
}

}  // namespace

LocalizationManager::LocalizationManager(std::vector<std::string> bundleLocalizations, QObject* parent)
    : QObject(parent), bundleLocalizations_(std::move(bundleLocalizations)) {
    // Going through setSelection writes both keys again, which brings the language list in line
    // with the restored override. Nothing can be connected to the signal yet at this point.
    auto stored = PreferenceDomain::standard()->object(kOverrideKey);
    // An empty override counts as none and is left in the defaults as it is.
    if (stored && stored->asString() && !stored->asString()->empty()) setSelection(*stored->asString());
}

void LocalizationManager::setSelection(std::optional<std::string> code) {
    if (code == selection_) return;
    selection_ = std::move(code);
    persistSelection();
    emit selectionChanged();
}

void LocalizationManager::persistSelection() {
    auto defaults = PreferenceDomain::standard();
    // The two keys are written or removed as a pair. With no selection they are removed rather
    // than stored empty.
    if (selection_) {
        defaults->set(kOverrideKey, PropertyValue(*selection_));
        defaults->set(kLanguagesKey, PropertyValue(PropertyValue::Array{PropertyValue(*selection_)}));
    } else {
        defaults->remove(kOverrideKey);
        defaults->remove(kLanguagesKey);
    }
}

QLocale LocalizationManager::locale() const {
    return selection_ ? QLocale(QString::fromStdString(*selection_)) : QLocale::system();
}

std::vector<std::string> LocalizationManager::availableLanguages(const std::vector<std::string>& bundleLocalizations) {
    std::vector<std::pair<std::string, std::string>> named;
    std::unordered_set<std::string> seen;
    for (const auto& code : bundleLocalizations) {
        // A repeated code keeps its first place, and that place decides the order of equal names,
        // since the sort below is stable.
        if (code == "Base" || !seen.insert(code).second) continue;
        named.emplace_back(displayName(code), code);
    }
    // Plain comparison of the names (code point order), not collation.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> codes;
    for (auto& entry : named) codes.push_back(std::move(entry.second));
    return codes;
}

std::string LocalizationManager::displayName(const std::string& code) {
    const icu::Locale locale = localeForCode(code);
    icu::UnicodeString language;
    locale.getDisplayLanguage(locale, language);
    std::string languageName;
    language.toUTF8String(languageName);
    // ICU hands back the language code itself when it has no name for it, so a name equal to the
    // code counts as missing.
    if (language.isEmpty() || languageName == locale.getLanguage()) return code;

    icu::UnicodeString name;
    locale.getDisplayName(locale, name);
    // The name is in its own language, and so are its capitals.
    name.toTitle(nullptr, locale);
    std::string result;
    name.toUTF8String(result);
    return result;
}

std::vector<std::string> LocalizationManager::shippedLocalizations() {
    std::vector<std::string> codes{kSourceLanguage};
    static const QRegularExpression pattern(QStringLiteral("^vantry_([A-Za-z0-9_-]+)\\.qm$"));
    const auto files = QDir(QStringLiteral(":/translations")).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // A file called vantry_pt_BR.qm yields pt_BR. The anchors in the pattern leave out names
        // with anything before or after that form.
        if (auto match = pattern.match(file); match.hasMatch()) codes.push_back(match.captured(1).toStdString());
    }
    return codes;
}

std::optional<std::string> LocalizationManager::launchLanguage(const std::vector<std::string>& bundleLocalizations) {
    auto stored = PreferenceDomain::standard()->object(kLanguagesKey);
    if (!stored || !stored->asArray() || stored->asArray()->empty()) return std::nullopt;
    const auto* first = stored->asArray()->front().asString();
    if (!first || *first == "Base") return std::nullopt;
    // The match is exact: a stored pt-BR is not matched by a shipped pt, and the result is then
    // nullopt.
    if (std::find(bundleLocalizations.begin(), bundleLocalizations.end(), *first) == bundleLocalizations.end()) {
        return std::nullopt;
    }
    return *first;
}

}  // namespace vantry
