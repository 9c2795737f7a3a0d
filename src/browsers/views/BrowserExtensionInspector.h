#pragma once

#include "browsers/BrowserInventory.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace vantry {

class KitText;
class MetaRow;

// The inspector column's panel for one extension: a header (icon, name,
// browser, close), the facts (status, version, id, profile and account,
// source, manifest, size, last update), the note for an unknown state, the
// site access and permissions it declares, and "Show in Files" (when it has
// a folder) and "Open in <browser>". Holds nothing of its own; the actions go
// to the disk and browsers services of the environment (nothing without them).
class BrowserExtensionInspector : public QWidget {
    Q_OBJECT
public:
    BrowserExtensionInspector(DetectedBrowser browser, InstalledExtension extension, std::function<void()> onClose,
                              QWidget* parent = nullptr);

    const InstalledExtension& extension() const { return extension_; }
    // The fact rows as shown, in order.
    const std::vector<MetaRow*>& facts() const { return facts_; }
    KitText* unknownNote() const { return unknownNote_; }
    // The entries of "Site access" and "Permissions" as shown.
    const std::vector<QLabel*>& siteEntries() const { return siteEntries_; }
    const std::vector<QLabel*>& permissionEntries() const { return permissionEntries_; }
    QWidget* revealButton() const { return reveal_; }
    QWidget* openButton() const { return open_; }
    QWidget* closeButton() const { return close_; }

private:
    void reveal();
    void openInBrowser();

    DetectedBrowser browser_;
    InstalledExtension extension_;
    std::vector<MetaRow*> facts_;
    KitText* unknownNote_ = nullptr;
    std::vector<QLabel*> siteEntries_;
    std::vector<QLabel*> permissionEntries_;
    QWidget* reveal_ = nullptr;
    QWidget* open_ = nullptr;
    QWidget* close_ = nullptr;
};

}  // namespace vantry
