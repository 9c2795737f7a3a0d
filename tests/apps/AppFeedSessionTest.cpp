/*
 * Tests AppFeedSession over real sockets, against one https and one plain http server on the
 * loopback address. The fixture makes a fresh certificate for each test and has its session trust
 * that certificate alone. A fetch gives the body or nothing, while the servers' recorded requests
 * show what actually reached them. Client and servers share one thread: waiting for a fetch runs
 * the event loop, and the servers answer from that same loop. The last test puts a whole update
 * check on top of the session.
 */
#include "apps/services/AppFeedSession.h"
#include "apps/services/AppUpdateCheck.h"
#include "platform/CommandRunner.h"
#include "support/TestEnvironment.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace appFeedSessionTest {
namespace {

using test::TempFolder;

// A loopback https server with a certificate made for this test run (or a
// plain http one without). It answers by path and keeps the request
// headers it saw.
class LoopbackServer : public QTcpServer {
public:
    // Port 0 lets the system pick a free port, which address() reads back. A failed listen shows
    // up only through isListening(), so SetUp asserts that.
    LoopbackServer(QSslCertificate certificate, QSslKey key)
        : certificate_(std::move(certificate)), key_(std::move(key)) {
        listen(QHostAddress::LocalHost, 0);
    }
    // The certificate stays null, and that alone makes this a plain http server, both in address()
    // and for incoming connections.
    LoopbackServer() { listen(QHostAddress::LocalHost, 0); }

    QString address(const QString& path) const {
        return (certificate_.isNull() ? QStringLiteral("http") : QStringLiteral("https")) +
               QStringLiteral("://127.0.0.1:") + QString::number(serverPort()) + path;
    }

    QString redirectTarget;  // where "/redirect" sends the client

    std::vector<std::map<QByteArray, QByteArray>> requests;  // header name (lower case) -> value, ":path" too

protected:
    // Replaces the base class's handling, so each socket has to be created here. The server is its
    // parent and deletes it at the latest when it is destroyed itself.
    void incomingConnection(qintptr descriptor) override {
        QTcpSocket* socket = nullptr;
        if (certificate_.isNull()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto* secure = new QSslSocket(this);
            // The descriptor, certificate and key must all be in place before encryption starts,
            // because the handshake uses them. Later reads deliver decrypted bytes, so both kinds
            // of socket share the code below.
            secure->setSocketDescriptor(descriptor);
            secure->setLocalCertificate(certificate_);
            secure->setPrivateKey(key_);
            secure->startServerEncryption();
            socket = secure;
        }
        // Each connection has its own buffer. The lambda shares ownership because it runs long
        // after this function has returned.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A request head may arrive in pieces, so nothing is answered before the blank line
            // that ends it. Clearing the buffer afterwards readies the connection for another
            // request.
            const auto end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            answer(socket, buffer->left(end));
            buffer->clear();
        });
    }

private:
    void answer(QTcpSocket* socket, const QByteArray& head) {
        std::map<QByteArray, QByteArray> headers;
        const auto lines = head.split('\n');
        // For "GET /feed HTTP/1.1" the second word is "/feed". A line without one gives an empty
        // path, not an invalid access.
        const QByteArray path = lines.front().split(' ').value(1);
        headers[":path"] = path;
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const auto colon = lines[index].indexOf(':');
            // Splitting at the line feed leaves a carriage return on each line, which trimming
            // removes. Header names ignore case in HTTP, so they are stored in lower case for
            // lookup.
            if (colon > 0) headers[lines[index].left(colon).trimmed().toLower()] = lines[index].mid(colon + 1).trimmed();
        }
        requests.push_back(headers);

        // The length tells the client where the body ends while the connection stays open. Any
        // extra header must bring its own line ending, since the one added after it forms the
        // blank line.
        auto reply = [socket](const QByteArray& status, const QByteArray& extra, const QByteArray& body) {
            socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\n" + extra + "\r\n" + body);
        };
        if (path == "/feed") {
            reply("200 OK", "Set-Cookie: session=abc; Path=/\r\n", "version: 2.0\n");
        } else if (path == "/cast.xml") {
            reply("200 OK", "",
                  "<rss><channel><item><sparkle:shortVersionString>2.1</sparkle:shortVersionString></item>"
                  "</channel></rss>");
        } else if (path == "/missing") {
            reply("404 Not Found", "", "not here");
        } else if (path == "/redirect") {
            reply("302 Found", "Location: " + redirectTarget.toUtf8() + "\r\n", "");
        } else if (path == "/large") {
            reply("200 OK", "", QByteArray(5000, 'x'));
        } else if (path == "/stall") {
            // Announces 100 bytes, sends three and then stays silent with the connection open, so
            // the client has to give up by itself.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
        } else if (path == "/drip") {
            // At one byte every 100 ms, the announced 100000 bytes would take over two and a half
            // hours, yet the connection never falls silent for long. The timer belongs to the
            // socket and stops with it.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            timer->start(100);
        }
    }

    QSslCertificate certificate_;
    QSslKey key_;
};

class AppFeedSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        ASSERT_TRUE(QSslSocket::supportsSsl());
        const std::string key = temp / "key.pem";
        const std::string cert = temp / "cert.pem";
        // openssl is installed by scripts/bootstrap.
        auto made = runCommand("/usr/bin/openssl",
                               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                                "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                               60.0);
        ASSERT_EQ(made.exit, 0) << made.err;
        QFile certFile(QString::fromStdString(cert));
        QFile keyFile(QString::fromStdString(key));
        ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
        server = std::make_unique<LoopbackServer>(certificate, QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
        ASSERT_TRUE(server->isListening());
        plain = std::make_unique<LoopbackServer>();
        ASSERT_TRUE(plain->isListening());

        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        // This replaces the list of authorities, so only the certificate made above is accepted.
        // It is set on this session and not as the process default, which leaves other sessions
        // strict.
        trusting.setCaCertificates({certificate});
        session.setSslConfiguration(trusting);
    }

    // Blocks the test until the fetch is done but keeps the event loop running; otherwise the
    // servers could never answer.
    std::optional<std::string> fetch(const QString& address, std::optional<std::string> accept = std::nullopt) {
        AppFeedRequest request;
        request.url = address.toStdString();
        request.accept = std::move(accept);
        return QCoro::waitFor(session.fetch(request));
    }

    // Members are destroyed in reverse order, so the session goes before the servers and the
    // folder goes last.
    TempFolder temp;
    QSslCertificate certificate;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<LoopbackServer> plain;
    AppFeedSession session;
};

TEST_F(AppFeedSessionTest, BodiesComeBackWhateverTheStatusAndNoCookieIsKept) {
    EXPECT_EQ(fetch(server->address(QStringLiteral("/feed")), "application/vnd.github+json"), "version: 2.0\n");
    EXPECT_EQ(fetch(server->address(QStringLiteral("/missing"))), "not here");  // an error page is a body
    ASSERT_EQ(server->requests.size(), 2u);
    EXPECT_EQ(server->requests[0]["accept"], "application/vnd.github+json");
    EXPECT_EQ(server->requests[1].count("cookie"), 0u);  // the cookie of the first answer was not kept
}

TEST_F(AppFeedSessionTest, OnlyHttpsIsFetchedAndRedirectsStayOnIt) {
    EXPECT_EQ(fetch(plain->address(QStringLiteral("/feed"))), std::nullopt);
    EXPECT_EQ(fetch(QStringLiteral("file:///etc/hostname")), std::nullopt);
    EXPECT_EQ(fetch(QStringLiteral("not an address")), std::nullopt);
    // The empty lists show that the addresses were refused before any request was sent, not after
    // an answer.
    EXPECT_TRUE(plain->requests.empty());
    EXPECT_TRUE(server->requests.empty());

    server->redirectTarget = server->address(QStringLiteral("/feed"));
    EXPECT_EQ(fetch(server->address(QStringLiteral("/redirect"))), "version: 2.0\n");  // https to https is followed
    // The target is read when the server answers, so it can change between two fetches.
    server->redirectTarget = plain->address(QStringLiteral("/feed"));
    EXPECT_EQ(fetch(server->address(QStringLiteral("/redirect"))), std::nullopt);
    EXPECT_TRUE(plain->requests.empty());  // never to plain http
}

TEST_F(AppFeedSessionTest, AnUntrustedCertificateFails) {
    // This session was never given the test certificate. The same address works in the fixture's
    // session, so trust is the only difference.
    AppFeedSession strict;
    AppFeedRequest request;
    request.url = server->address(QStringLiteral("/feed")).toStdString();
    EXPECT_EQ(QCoro::waitFor(strict.fetch(request)), std::nullopt);
}

TEST_F(AppFeedSessionTest, AnAnswerLargerThanAnyFeedFails) {
    // The limit is inclusive: the body has 5000 bytes, which fails at 4999 and passes at 5000.
    session.maxBodyBytes = 4999;
    EXPECT_EQ(fetch(server->address(QStringLiteral("/large"))), std::nullopt);
    session.maxBodyBytes = 5000;
    EXPECT_EQ(fetch(server->address(QStringLiteral("/large"))), std::string(5000, 'x'));
}

TEST_F(AppFeedSessionTest, AStalledTransferFails) {
    // The overall limit is far off, so only the stall limit can end this fetch in time.
    session.timeouts.stall = std::chrono::milliseconds(300);
    session.timeouts.resource = std::chrono::minutes(5);
    EXPECT_EQ(fetch(server->address(QStringLiteral("/stall"))), std::nullopt);
}

TEST_F(AppFeedSessionTest, ATransferThatNeverEndsIsCutOff) {
    // Bytes arrive every 100 ms, well within the stall limit, so the overall limit has to end this
    // after about eight of them.
    session.timeouts.stall = std::chrono::seconds(5);
    session.timeouts.resource = std::chrono::milliseconds(800);
    EXPECT_EQ(fetch(server->address(QStringLiteral("/drip"))), std::nullopt);
}

}  // namespace
}  // namespace appFeedSessionTest
}  // namespace vantry

namespace vantry {
namespace appFeedSessionTest {
namespace {

TEST_F(AppFeedSessionTest, ACheckFetchesItsFeedsThroughTheSession) {
    InstalledBundle app;
    app.name = "Cast";
    app.path = "/Applications/Cast.app";
    app.bundleID = "com.example.cast";
    app.shortVersion = "2.0";
    app.appcastFeed = server->address(QStringLiteral("/cast.xml")).toStdString();
    // A copy with the same version, so the two apps differ only in name, path and feed.
    InstalledBundle gone = app;
    gone.name = "Gone";
    gone.path = "/Applications/Gone.app";
    // The error page comes back as a body, but it holds no version and so gives no update.
    gone.appcastFeed = server->address(QStringLiteral("/missing")).toStdString();

    AppUpdateFeeds::CheckSources sources;
    // Capturing by reference works because waitFor returns only after the check has finished,
    // while both bundles still exist.
    sources.bundles = [&] { return std::vector<InstalledBundle>{app, gone}; };
    sources.fetch = [this](const AppFeedRequest& request) { return session.fetch(request); };
    auto updates = QCoro::waitFor(AppUpdateFeeds::check({}, sources));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].id, "sparkle:/Applications/Cast.app");
    EXPECT_EQ(updates[0].latest, "2.1");
    // Two requests for one update show that the second feed was really asked and not skipped.
    EXPECT_EQ(server->requests.size(), 2u);
}

}  // namespace
}  // namespace appFeedSessionTest
}  // namespace vantry
