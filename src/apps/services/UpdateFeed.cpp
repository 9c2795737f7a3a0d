#include "apps/services/UpdateFeed.h"

#include <QUrlQuery>

namespace vantry {

std::optional<QUrl> appcastURL(const QUrl& base, const std::optional<QString>& version) {
    if (!base.isValid() || base.isRelative()) return std::nullopt;
    QUrl address = base;
    QString path = address.path();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    address.setPath(path + QStringLiteral("appcast.xml"));
    if (!address.isValid()) return std::nullopt;

    const QString trimmed = version ? version->trimmed() : QString();
    if (trimmed.isEmpty()) {
        address.setQuery(QString());  // no query at all, not an empty one
    } else {
        QUrlQuery query;
        // Delimiters inside the version must not split it into more items.
        QString value = trimmed;
        value.replace(QLatin1Char('%'), QStringLiteral("%25"))
            .replace(QLatin1Char('&'), QStringLiteral("%26"))
            .replace(QLatin1Char('='), QStringLiteral("%3D"))
            .replace(QLatin1Char('#'), QStringLiteral("%23"))
            .replace(QLatin1Char('+'), QStringLiteral("%2B"));
        query.addQueryItem(QStringLiteral("cv"), value);
        address.setQuery(query);
    }
    return address;
}

QString updateUserAgent(const std::optional<QString>& version, bool isArm64) {
    const QString trimmed = version ? version->trimmed() : QString();
    QString agent = trimmed.isEmpty() ? QStringLiteral("Vantry") : QStringLiteral("Vantry/") + trimmed;
    agent += QStringLiteral(" Linux");
    agent += isArm64 ? QStringLiteral(" arm64") : QStringLiteral(" x86_64");
    return agent;
}

}  // namespace vantry
