#pragma once

#include "model/DotfileEntry.h"
#include "model/EnvVar.h"

#include <set>
#include <string>

class QWidget;

namespace vantry {

// What the configuration page's rows ask of the page around them.
// DesktopConfigView is the page; the rows hold it as this, so they need
// nothing of the page itself.
class ConfigPageActions {
public:
    // The page's widget: the rows' callbacks ask nothing once it is gone.
    virtual QWidget* pageWidget() = 0;

    // The secret-looking values shown unmasked, by key, and showing one.
    virtual const std::set<std::string>& revealed() const = 0;
    virtual void reveal(const std::string& key) = 0;
    // The home folder written as "~".
    virtual std::string abbreviated(const std::string& path) const = 0;

    // The row actions, as the menus and the profile run them.
    virtual void showProfile(const DotfileEntry& entry) = 0;
    virtual void clearCache(const DotfileEntry& entry) = 0;
    virtual void reveal(const DotfileEntry& entry) = 0;
    virtual void openInEditor(const DotfileEntry& entry) = 0;
    virtual void copy(const std::string& text, bool secret) = 0;
    virtual void openOrigin(const EnvOrigin& origin) = 0;

protected:
    ~ConfigPageActions() = default;
};

}  // namespace vantry
