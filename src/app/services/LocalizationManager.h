#pragma once

#include <QLocale>
#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The in-app language override. By default the app follows the system's
// language; the user may pin one of the translations the app ships. The
// choice is kept in the app's own defaults as "Localization.override" (read
// here at start) and as "AppleLanguages" (read by the app at launch to pick
// its translation). Main thread only.
class LocalizationManager : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kOverrideKey = "Localization.override";
    static constexpr const char* kLanguagesKey = "AppleLanguages";

    // `bundleLocalizations`: the translations the app ships, in the order the
    // app lists them (by default those found in its resources).
    explicit LocalizationManager(std::vector<std::string> bundleLocalizations = shippedLocalizations(),
                                 QObject* parent = nullptr);

    const std::optional<std::string>& selection() const { return selection_; }
    // Stores and persists the choice; observers hear only of a real change.
    void setSelection(std::optional<std::string> code);

    // The pinned language's locale, or the system's.
    QLocale locale() const;
    // The identity the wrapped content takes: the code, or "system". A change
    // of identity rebuilds the content with the new locale.
    std::string contentIdentity() const { return selection_.value_or("system"); }

    // The codes the user can pin, in display order.
    std::vector<std::string> availableLanguages() const { return availableLanguages(bundleLocalizations_); }
    static std::vector<std::string> availableLanguages(const std::vector<std::string>& bundleLocalizations);

    // The language's own name for itself, capitalised; the code when there is
    // no name for it.
    static std::string displayName(const std::string& code);

    // The translations the app ships: its source language and one per
    // translation file in its resources (":/translations/vantry_<code>.qm").
    static std::vector<std::string> shippedLocalizations();

    // The language the app should load at launch: the first "AppleLanguages"
    // entry, only when it names a shipped translation (the stored text is
    // never used as a file name otherwise).
    static std::optional<std::string> launchLanguage(
        const std::vector<std::string>& bundleLocalizations = shippedLocalizations());

signals:
    void selectionChanged();

private:
    void persistSelection();

    std::vector<std::string> bundleLocalizations_;
    std::optional<std::string> selection_;
};

}  // namespace vantry
