#include "platform/qt/DesktopAppearance.h"

#include "platform/qt/PortalSettingsSource.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

namespace vantry {

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kKdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");

std::optional<unsigned> unsignedOf(const QVariant& value) {
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

std::optional<bool> boolOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == u"true") return true;
        if (text == u"false") return false;
    }
    return std::nullopt;
}

std::optional<double> doubleOf(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);  // KDE hands numbers and numeric strings alike
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

template <class T>
bool store(std::optional<T>& part, std::optional<T> value) {
    if (!value || part == value) return false;
    part = value;
    return true;
}

}  // namespace

bool DesktopAppearanceReading::reduceMotion() const {
    return enableAnimations == false || (animationDurationFactor && *animationDurationFactor <= 0);
}

bool DesktopAppearanceReading::increaseContrast() const {
    if (highContrast) return *highContrast;
    return gnomeHighContrast.value_or(false);
}

bool DesktopAppearanceReading::apply(const QString& settingNamespace, const QString& key, const QVariant& value) {
    if (settingNamespace == kAppearance && key == u"color-scheme") {
        const auto scheme = unsignedOf(value);
        if (!scheme || *scheme > 2) return false;
        const std::optional<bool> dark = *scheme == 0 ? std::nullopt : std::optional<bool>(*scheme == 1);
        if (prefersDark == dark) return false;
        prefersDark = dark;
        return true;
    }
    if (settingNamespace == kAppearance && key == u"contrast") {
        const auto contrast = unsignedOf(value);
        return contrast && store(highContrast, std::optional<bool>(*contrast == 1));
    }
    if (settingNamespace == kGnomeA11y && key == u"high-contrast") return store(gnomeHighContrast, boolOf(value));
    if (settingNamespace == kGnomeInterface && key == u"enable-animations")
        return store(enableAnimations, boolOf(value));
    if (settingNamespace == kKdeGlobals && key == u"AnimationDurationFactor") {
        return store(animationDurationFactor, doubleOf(value));
    }
    return false;
}

DesktopAppearance::DesktopAppearance(std::unique_ptr<DesktopSettingsSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
    connect(source_.get(), &DesktopSettingsSource::valuesRead, this, &DesktopAppearance::take);
    connect(source_.get(), &DesktopSettingsSource::valueChanged, this, &DesktopAppearance::takeOne);
    source_->requestAll(namespaces());
}

DesktopAppearance::~DesktopAppearance() = default;

DesktopAppearance& DesktopAppearance::shared() {
    // Owned by the application; made again should the application be.
    static QPointer<DesktopAppearance> reader;
    if (!reader) reader = new DesktopAppearance(std::make_unique<PortalSettingsSource>(), QCoreApplication::instance());
    return *reader;
}

bool DesktopAppearance::isAvailable() const {
    return source_->isAvailable();
}

const QStringList& DesktopAppearance::namespaces() {
    static const QStringList list{kAppearance, kGnomeInterface, kGnomeA11y, kKdeGlobals};
    return list;
}

void DesktopAppearance::take(const DesktopSettingsSource::Values& values) {
    bool any = false;
    for (auto space = values.begin(); space != values.end(); ++space) {
        for (auto key = space->begin(); key != space->end(); ++key) {
            any = reading_.apply(space.key(), key.key(), key.value()) || any;
        }
    }
    if (any) emit changed();
}

void DesktopAppearance::takeOne(const QString& settingNamespace, const QString& key, const QVariant& value) {
    if (reading_.apply(settingNamespace, key, value)) emit changed();
}

}  // namespace vantry
