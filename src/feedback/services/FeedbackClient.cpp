#include "feedback/services/FeedbackClient.h"

#include "platform/Log.h"
#include "platform/qt/NoCookieJar.h"

#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <memory>

namespace vantry {

namespace {

const Log& log() {
    static const Log instance("feedback");
    return instance;
}

}  // namespace

FeedbackClient::FeedbackClient(std::optional<std::string> relayURL) : url_(std::move(relayURL)) {}

std::string FeedbackClient::reason(const QByteArray& body) {
    const nlohmann::json reply = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return "unspecified";
    const auto error = reply.find("error");
    if (error == reply.end() || !error->is_string() || error->get<std::string>().empty()) return "unspecified";
    return error->get<std::string>();
}

QCoro::Task<FeedbackClient::Outcome> FeedbackClient::send(FeedbackSubmission submission) {
    if (!url_) {
        static bool told = false;
        if (!told) log().info("feedback relay is not set up in this build; nothing was sent");
        told = true;
        co_return Outcome{};
    }
    const std::string body = submission.json();

    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setCookieJar(new NoCookieJar(manager.get()));
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setStrictTransportSecurityEnabled(false);

    QNetworkRequest request(QUrl(QString::fromStdString(*url_), QUrl::StrictMode));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(limit.count()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");

    QPointer<QNetworkReply> reply = manager->post(request, QByteArray::fromStdString(body));
    QTimer::singleShot(limit, reply.data(), [reply] {
        if (reply) reply->abort();
    });
    if (!reply->isFinished()) {
        auto finished = qCoro(reply.data(), &QNetworkReply::finished);
        co_await finished;
    }
    Outcome outcome;
    const QVariant status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    if (!reply || !status.isValid()) {
        log().error("feedback relay unreachable (network or timeout)");
    } else {
        const int code = status.toInt();
        if (code >= 200 && code < 300) {
            log().info("feedback delivered");
            outcome.kind = Outcome::Kind::delivered;
        } else if (code == 429 || code >= 500) {
            log().error("feedback relay returned {}", code);
        } else {
            outcome.kind = Outcome::Kind::refused;
            outcome.reason = reason(reply->readAll());
            log().error("feedback refused with {}: {}", code, outcome.reason);
        }
    }
    if (reply) reply->deleteLater();
    co_return outcome;
}

}  // namespace vantry
