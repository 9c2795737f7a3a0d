/*
 * Builds the panel for one extension once, in the constructor, from its own copies of the browser
 * and the extension. A fixed header, a scrolling body and a fixed bar of buttons are stacked from
 * top to bottom. The rows and labels the accessors hand out are owned by their Qt parents; the
 * members just point at them. Nothing here updates the panel later, so a changed extension needs a
 * new panel. The two action buttons look up the services when clicked and pass on the stored
 * values.
 */
#include "browsers/views/BrowserExtensionInspector.h"

#include "browsers/BrowserWording.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "browsers/views/BrowserIconViews.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ActionRowLayout.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MetaRow.h"
#include "ui/views/SheetCloseButton.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/VantryButton.h"
#include "ui/views/ViewText.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantry {

namespace {

// Looks the sentence up at run time in the QObject context; a sentence with no translation comes
// back as it is.
QString translated(const std::string& sentence) { return QObject::tr(sentence.c_str()); }

// One entry of a list: as written, selectable, in a fixed-width face.
QLabel* entryLabel(const std::string& entry, const Color& color, const ViewEnvironment& environment) {
    auto* label = new QLabel(viewText(entry));
    // The entry comes from the extension, and without this a text with tags in it could be taken
    // for markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setFont(KitText::fontFor(FontSpec{10, FontWeight::regular, FontDesign::monospaced}, environment));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qcolor(color, environment));
    label->setPalette(palette);
    return label;
}

}  // namespace

BrowserExtensionInspector::BrowserExtensionInspector(DetectedBrowser browser, InstalledExtension extension,
                                                     std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), browser_(std::move(browser)), extension_(std::move(extension)) {
    // Read once: the entry labels below keep the font and colour worked out from it.
    const ViewEnvironment environment = KitEnvironment::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(20, 12, 20, 12);
    headerLine->setSpacing(12);
    headerLine->addWidget(new ExtensionIconView(extension_.iconPath, 38, nullptr, extension_.folderPath));
    auto* names = new QWidget;
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(1);
    auto* name = new KitText(viewText(extension_.name), styleFont(TextStyle::title3, FontWeight::bold), tokens::inkLabel);
    // Ignored leaves the text's own width out of the layout, so a long name can't widen the panel
    // or push the close button out.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameColumn->addWidget(name);
    auto* browserName = new KitText(viewText(browser_.name), styleFont(TextStyle::subheadline), tokens::inkMuted);
    browserName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameColumn->addWidget(browserName);
    headerLine->addWidget(names, 1);
    headerLine->addSpacing(8);
    // The callback is copied into the button's handler; with an empty one a click does nothing.
    close_ = makeSheetCloseButton([onClose] {
        if (onClose) onClose();
    });
    headerLine->addWidget(close_, 0, Qt::AlignVCenter);
    layout->addWidget(header);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 16);
    column->setSpacing(16);

    // The profile the record names, the first of that folder name.
    const BrowserProfile* profile = nullptr;
    // Searches the member, since the constructor's argument has been moved from. The pointer stays
    // null when no folder name matches.
    for (const auto& candidate : browser_.profiles) {
        if (candidate.directoryName == extension_.profileName) {
            profile = &candidate;
            break;
        }
    }
    auto* card = new GroupCard;
    // Adds one row to the card, with a hairline before it unless it is the first: three facts give
    // row, line, row, line, row. facts_ tells whether a row came before, so rows have to be added
    // through here.
    auto addFact = [&](const std::string& label, const QString& value, bool mono, const Color& color) {
        if (!facts_.empty()) card->addRow(new Hairline(tokens::hairline));
        auto* row = new MetaRow(translated(label), value, mono, color);
        facts_.push_back(row);
        card->addRow(row);
    };
    // An unknown state takes the muted colour of a disabled one, and a known true alone is green;
    // the text is chosen from the optional itself.
    const bool enabled = extension_.isEnabled.value_or(false);
    addFact("Status", translated(BrowserWording::enabledStatusText(extension_.isEnabled)), false,
            enabled ? Color(tokens::greenChipInk) : Color(tokens::inkMuted));
    addFact("Version", viewText(extension_.version), false, tokens::inkLabel);
    addFact("Extension ID", viewText(extension_.extensionID), true, tokens::inkLabel);
    // Without a matching profile the folder name from the record stands in, and the account row is
    // left out.
    addFact("Profile", viewText(profile ? profile->displayName : extension_.profileName), false, tokens::inkLabel);
    if (profile && profile->accountEmail) addFact("Account", viewText(*profile->accountEmail), false, tokens::inkLabel);
    addFact("Source", translated(BrowserWording::sourceText(extension_.installSource)), false,
            extension_.installSource == ExtensionInstallSource::sideloaded ? Color(tokens::amberText2)
                                                                           : Color(tokens::inkLabel));
    if (extension_.manifestVersion) {
        addFact("Manifest", viewText(BrowserWording::manifestText(*extension_.manifestVersion)), false, tokens::inkLabel);
    }
    if (extension_.sizeOnDisk) addFact("Size", viewText(formatByteCount(*extension_.sizeOnDisk)), false, tokens::inkLabel);
    addFact("Updated",
            extension_.updatedAt ? viewText(BrowserWording::abbreviatedDate(*extension_.updatedAt)) : QObject::tr("unknown"),
            false, tokens::inkLabel);
    column->addWidget(card);

    // Tied to the missing value, not to false: an extension known to be off gets no note, and
    // unknownNote_ stays null.
    if (!extension_.isEnabled) {
        unknownNote_ = new KitText(tr("Whether this extension is switched on is kept in a file that couldn't be read."),
                                   styleFont(TextStyle::caption), tokens::inkMuted);
        unknownNote_->setWraps(true);
        auto* inset = new QWidget;
        auto* insetLayout = new QVBoxLayout(inset);
        insetLayout->setContentsMargins(4, 0, 4, 0);
        insetLayout->addWidget(unknownNote_);
        column->addWidget(inset);
    }
    // Adds a titled block of entries, or nothing for an empty list, so that no title stands alone.
    // The labels also go into the list passed in, which an accessor returns.
    auto addSection = [&](const QString& title, const std::vector<std::string>& entries, bool highlightAll,
                          std::vector<QLabel*>& shown) {
        if (entries.empty()) return;
        auto* section = new QWidget;
        auto* sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(4, 0, 4, 0);
        sectionColumn->setSpacing(4);
        sectionColumn->addWidget(new KitText(title, styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkLabel));
        for (const auto& entry : entries) {
            // Needs both the flag, which Site access sets and Permissions does not, and this exact
            // text; a longer entry that contains it stays muted.
            const bool broad = highlightAll && entry == "<all_urls>";
            auto* label = entryLabel(entry, broad ? Color(tokens::amberText2) : Color(tokens::inkMuted), environment);
            shown.push_back(label);
            sectionColumn->addWidget(label);
        }
        column->addWidget(section);
    };
    addSection(tr("Site access"), extension_.hostPermissions, true, siteEntries_);
    addSection(tr("Permissions"), extension_.permissions, false, permissionEntries_);
    column->addStretch(1);

    auto* scroll = new ClearScrollArea;
    scroll->replaceContent(body);
    layout->addWidget(scroll, 1);

    auto* bar = new QWidget;
    // A column too narrow for both on one line stacks them.
    auto* barLine = new ActionRowLayout(8, bar);
    barLine->setContentsMargins(20, 12, 20, 12);
    // One look is changed in steps and passed to both buttons. The reveal button gets it at a fill
    // of 0.12; the lines after that button make it bold, fully filled and white for the open
    // button, so their place matters.
    TintPillButton::Look look;
    look.font = styleFont(TextStyle::callout, FontWeight::semibold);
    look.horizontalPadding = 16;
    look.verticalPadding = 8;
    // Stacked across the column, each title keeps to the middle.
    look.centred = true;
    // Without a folder there is no button, and revealButton returns null.
    if (extension_.folderPath) {
        look.fillOpacity = 0.12;
        auto* reveal = new TintPillButton(tr("Show in Files"), std::nullopt, tokens::brand2, look);
        connect(reveal, &VantryButton::clicked, this, &BrowserExtensionInspector::reveal);
        reveal_ = reveal;
        offerReveal(*reveal);
        barLine->addLeading(reveal);
    }
    look.font = styleFont(TextStyle::callout, FontWeight::bold);
    look.fillOpacity = 1;
    look.ink = Color(tokens::white);
    auto* open = new TintPillButton(tr("Open in %1").arg(viewText(browser_.name)), std::nullopt, tokens::brand2, look);
    connect(open, &VantryButton::clicked, this, &BrowserExtensionInspector::openInBrowser);
    open_ = open;
    barLine->addTrailing(open);
    layout->addWidget(bar);
}

// The environment is asked at the click, so services set after the panel was built are found.
void BrowserExtensionInspector::reveal() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->fileActions && extension_.folderPath)
        services->fileActions->revealInFinder({*extension_.folderPath});
}

// Passes the stored extension and browser on; the panel gets no word of the outcome.
void BrowserExtensionInspector::openInBrowser() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->browsers) services->browsers->openExtensionsPage(extension_, browser_);
}

}  // namespace vantry
