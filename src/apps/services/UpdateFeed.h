#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vantry {

// The address of the app's own update feed: the base with "appcast.xml"
// appended and, when the version trimmed of white space is not empty, the
// single query item "cv" carrying it. Nothing when the address cannot be
// taken apart into its components.
std::optional<QUrl> appcastURL(const QUrl& base, const std::optional<QString>& version);

// The user agent of the feed requests: "Vantry/<version> Linux
// arm64|x86_64", or "Vantry Linux ..." without a (non-blank) version.
QString updateUserAgent(const std::optional<QString>& version, bool isArm64);

}  // namespace vantry
