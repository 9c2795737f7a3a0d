#include "checkup/views/CheckupArtwork.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace vantry {

std::optional<SystemArtwork::Source> CheckupArtwork::checkSource(const std::string& id) {
    using Source = SystemArtwork::Source;
    static const std::map<std::string, std::string, std::less<>> paths{
        {"security.filevault", "/System/Library/ExtensionKit/Extensions/LockScreen.appex"},
        {"security.sip", "/System/Library/ExtensionKit/Extensions/SecurityImprovementsExtension.appex"},
        {"security.ssv", "/System/Library/ExtensionKit/Extensions/SecurityImprovementsExtension.appex"},
        {"security.gatekeeper", "/System/Library/ExtensionKit/Extensions/SecurityPrivacyExtension.appex"},
        {"security.xprotect", "/System/Library/ExtensionKit/Extensions/SoftwareUpdateSettingsExtension.appex"},
        {"security.hosts", "/System/Applications/Utilities/Terminal.app"},
        {"startup.inventory", "/System/Library/ExtensionKit/Extensions/LoginItems.appex"},
        {"startup.orphaned", "/System/Library/ExtensionKit/Extensions/LoginItems.appex"},
        {"storage.spotlight", "/System/Library/ExtensionKit/Extensions/SpotlightPreferenceExtension.appex"},
        {"storage.snapshots", "/System/Library/ExtensionKit/Extensions/TimeMachineSettings.appex"},
        {"storage.timemachine", "/System/Library/ExtensionKit/Extensions/TimeMachineSettings.appex"},
        {"battery.sleep", "/System/Library/ExtensionKit/Extensions/FocusSettingsExtension.appex"},
        {"stability.panics", "/System/Applications/Utilities/Console.app"},
        {"activity.background", "/System/Applications/Utilities/Activity Monitor.app"},
    };
    if (id == "security.firewall") return Source::symbol("firewall", TileTint::orange);
    auto found = paths.find(id);
    if (found == paths.end()) return std::nullopt;
    return Source::path(found->second);
}

// The other system's pictures of these places do not exist here; the icon
// theme draws what each category is about.
SystemArtwork::Source CheckupArtwork::categorySource(CheckCategory category) {
    using Source = SystemArtwork::Source;
    switch (category) {
        case CheckCategory::driveHealth: return Source::named("drive-harddisk");
        case CheckCategory::battery: return Source::named("battery");
        case CheckCategory::thermal:
        case CheckCategory::memory: return Source::named("utilities-system-monitor");
        case CheckCategory::startup: return Source::named("preferences-system-login");
        // A neutral shield: a green tick would read as a pass on every finding.
        case CheckCategory::security: return Source::named("preferences-security");
        case CheckCategory::stability: return Source::named("utilities-log-viewer");
        case CheckCategory::storage: return Source::named("drive-harddisk");
        case CheckCategory::network: return Source::named("preferences-system-network");
    }
    return Source::named("drive-harddisk");
}

// Rasters are taken at 48 at least: small sizes of the theme are one-colour
// drawings in a fixed ink, which vanish on a dark ground.
QIcon CheckupArtwork::image(const CheckResult& result, double size) {
    const SystemArtwork::Source category = categorySource(result.category);
    return SystemArtwork::rasterImageOrFolder(checkSource(result.id.rawValue).value_or(category), category,
                                              std::max(size, kSmallestRaster));
}

CheckupArtwork::CheckupArtwork(const CheckResult& result, double size, QWidget* parent)
    : QWidget(parent), size_(size), image_(image(result, size)) {
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    hideFromAccessibility(this);
}

void CheckupArtwork::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    // Drawn from the large raster and scaled down, for the reason above.
    const int side = static_cast<int>(std::ceil(std::max(size_, kSmallestRaster)));
    const QPixmap drawn = image_.pixmap(QSize(side, side), devicePixelRatioF());
    painter.drawPixmap(square, drawn, QRectF(QPointF(0, 0), QSizeF(drawn.size())));
}

CheckupGroupLabel::CheckupGroupLabel(const QString& title, const std::optional<QString>& note, QWidget* parent)
    : QWidget(parent), title_(new KitText(title, tokens::semibold13, tokens::inkBody)) {
    title_->setTracking(0.13);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 2);
    row->setSpacing(8);
    row->addWidget(title_, 0, Qt::AlignBottom);
    if (note) {
        note_ = new KitText(*note, tokens::mono11, tokens::inkMuted);
        row->addWidget(note_, 0, Qt::AlignBottom);
    }
    row->addStretch(1);
}

}  // namespace vantry
