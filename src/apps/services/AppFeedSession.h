#pragma once

#include "apps/AppFeedRequest.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// The one network session of the update check of installed apps. Nothing
// is kept between requests: no disk cache, no cookies, no credentials.
// A transfer that stalls for 6 s, or takes 8 s in all, fails; an offline
// machine fails at once; an answer larger than any feed (16 MiB) fails as
// soon as it says so or grows past it. Only https addresses are fetched,
// and redirects never leave https. Main thread.
class AppFeedSession {
public:
    struct Timeouts {
        std::chrono::milliseconds stall{6000};     // the longest wait for more data
        std::chrono::milliseconds resource{8000};  // the longest a whole transfer may take
    };

    AppFeedSession();
    AppFeedSession(const AppFeedSession&) = delete;
    AppFeedSession& operator=(const AppFeedSession&) = delete;

    // Made on first use, kept for the life of the process.
    static AppFeedSession& shared();

    // The body of the answer (an error page's too: the HTTP status is not
    // looked at), or nothing when the transfer failed for any reason.
    QCoro::Task<std::optional<std::string>> fetch(AppFeedRequest request);

    Timeouts timeouts;
    std::int64_t maxBodyBytes = 16 * 1024 * 1024;
    // The TLS settings of every request (tests trust a certificate of their own).
    void setSslConfiguration(QSslConfiguration configuration) { ssl_ = std::move(configuration); }

private:
    QNetworkAccessManager manager_;
    std::optional<QSslConfiguration> ssl_;
};

}  // namespace vantry
