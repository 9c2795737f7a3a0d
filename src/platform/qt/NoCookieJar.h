#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace vantry {

// A cookie jar that accepts no cookie and offers none, for sessions that
// must keep nothing between requests.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

}  // namespace vantry
