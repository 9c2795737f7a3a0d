#include "apps/services/AppFeedSession.h"

#include "platform/qt/NoCookieJar.h"

#include <QCoro/QCoroSignal>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace vantry {

namespace {

// A server answered: its body counts, whatever its status.
bool serverAnswered(const QNetworkReply& reply) {
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
    const int error = reply.error();
    return error == QNetworkReply::NoError || (error >= 201 && error < 300) || (error >= 401 && error < 500);
}

}  // namespace

AppFeedSession::AppFeedSession() {
    manager_.setCookieJar(new NoCookieJar(&manager_));
    manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    manager_.setStrictTransportSecurityEnabled(false);
}

AppFeedSession& AppFeedSession::shared() {
    static AppFeedSession* session = new AppFeedSession();
    return *session;
}

QCoro::Task<std::optional<std::string>> AppFeedSession::fetch(AppFeedRequest request) {
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) co_return std::nullopt;

    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    networkRequest.setTransferTimeout(static_cast<int>(timeouts.stall.count()));
    if (request.accept) networkRequest.setRawHeader("Accept", QByteArray::fromStdString(*request.accept));
    if (ssl_) networkRequest.setSslConfiguration(*ssl_);

    QPointer<QNetworkReply> reply = manager_.get(networkRequest);
    QTimer::singleShot(timeouts.resource, reply.data(), [reply] {
        if (reply) reply->abort();
    });
    // A feed's address comes from an app's own files: its answer must not
    // fill memory, whatever it says about its length.
    auto tooLarge = [reply, limit = maxBodyBytes] {
        if (!reply) return;
        const QVariant stated = reply->header(QNetworkRequest::ContentLengthHeader);
        if (reply->bytesAvailable() > limit || (stated.isValid() && stated.toLongLong() > limit)) reply->abort();
    };
    QObject::connect(reply.data(), &QNetworkReply::metaDataChanged, reply.data(), tooLarge);
    QObject::connect(reply.data(), &QNetworkReply::readyRead, reply.data(), tooLarge);
    if (!reply->isFinished()) {
        auto finished = qCoro(reply.data(), &QNetworkReply::finished);
        co_await finished;
    }
    std::optional<std::string> body;
    if (reply && serverAnswered(*reply) && reply->bytesAvailable() <= maxBodyBytes) {
        body = reply->readAll().toStdString();
    }
    if (reply) reply->deleteLater();
    co_return body;
}

}  // namespace vantry
