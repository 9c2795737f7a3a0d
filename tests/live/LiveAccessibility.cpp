#include "live/LiveAccessibility.h"

#include "live/LiveSession.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace vantry::live {

namespace {

constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr int kCallMilliseconds = 5000;

// The events a screen reader asks for to follow the focus, in both the
// spellings toolkits have matched them by.
const QStringList& focusEventNames() {
    static const QStringList names{QStringLiteral("focus:"), QStringLiteral("object:state-changed:focused"),
                                   QStringLiteral("Object:StateChanged:Focused")};
    return names;
}

}  // namespace

LiveAccessibility::LiveAccessibility(LiveSession& session) : session_(session) {
    static int made = 0;
    connectionName_ = QStringLiteral("live-accessibility-%1").arg(++made);
}

LiveAccessibility::~LiveAccessibility() { stop(); }

void LiveAccessibility::enable(QProcessEnvironment& environment) {
    // Qt speaks on the bus whether or not the desktop asked for a screen reader.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
}

bool LiveAccessibility::start(std::string& problem) {
    if (!QFileInfo::exists(QString::fromLatin1(kLauncher))) {
        problem = std::string("no ") + kLauncher + " (scripts/bootstrap installs at-spi2-core)";
        return false;
    }
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    environment.insert("HOME", QString::fromStdString(session_.home().string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(session_.runtimeFolder().string()));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", session_.busAddress());
    launcher_.setProcessEnvironment(environment);
    session_.runAsUser(launcher_);
    launcher_.setStandardOutputFile(QProcess::nullDevice());
    launcher_.setStandardErrorFile(QString::fromStdString((session_.runtimeFolder() / "at-spi.log").string()));
    launcher_.start(QString::fromLatin1(kLauncher), {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1")});
    if (!launcher_.waitForStarted(5000)) {
        problem = "at-spi-bus-launcher did not start";
        return false;
    }

    // The launcher answers on the session bus once its accessibility bus is up.
    QString address;
    {
        QDBusConnection session = QDBusConnection::connectToBus(session_.busAddress(), connectionName_ + "-session");
        QDeadlineTimer deadline(session_.scaled(15000));
        while (address.isEmpty() && !deadline.hasExpired() && launcher_.state() == QProcess::Running) {
            QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                              QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
            const QDBusMessage reply = session.call(ask, QDBus::Block, kCallMilliseconds);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                address = reply.arguments().constFirst().toString();
            if (address.isEmpty()) QThread::msleep(100);
        }
    }
    QDBusConnection::disconnectFromBus(connectionName_ + "-session");
    if (address.isEmpty()) {
        problem = "the accessibility bus launcher gave no address on the session bus";
        return false;
    }
    bus_ = QDBusConnection::connectToBus(address, connectionName_);
    if (!bus_->isConnected()) {
        problem = "cannot join the accessibility bus at " + address.toStdString() + ": " +
                  bus_->lastError().message().toStdString();
        return false;
    }
    bus_->connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"), this,
                  SLOT(stateChanged(QDBusMessage)));
    // A toolkit sends focus events only while someone listens for them.
    for (const QString& event : focusEventNames()) {
        QDBusMessage registration = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration.setArguments({event, QStringList(), QString()});
        const QDBusMessage reply = bus_->call(registration, QDBus::Block, session_.scaled(15000));
        if (reply.type() == QDBusMessage::ErrorMessage) {
            problem = "the accessibility registry refused to register \"" + event.toStdString() +
                      "\": " + reply.errorMessage().toStdString();
            return false;
        }
    }
    return true;
}

void LiveAccessibility::stop() {
    if (bus_) {
        bus_.reset();
        QDBusConnection::disconnectFromBus(connectionName_);
    }
    if (launcher_.state() != QProcess::NotRunning) {
        launcher_.terminate();
        if (!launcher_.waitForFinished(3000)) launcher_.kill();
        launcher_.waitForFinished(3000);
    }
}

void LiveAccessibility::stateChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2) return;
    ++stateEvents_[arguments[0].toString()];
    if (arguments[0].toString() != QStringLiteral("focused") || arguments[1].toInt() != 1) return;
    focused_ = Object{message.service(), message.path()};
    lastFocused_.push_back(*focused_);
    if (lastFocused_.size() > 4) lastFocused_.erase(lastFocused_.begin());
    ++focusEvents_;
}

std::optional<LiveAccessibility::Object> LiveAccessibility::focusedObject() {
    QCoreApplication::processEvents();
    return focused_;
}

bool LiveAccessibility::waitForFocusEvent(int seen, int milliseconds) {
    QDeadlineTimer deadline(session_.scaled(milliseconds));
    while (focusEvents_ <= seen && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return focusEvents_ > seen;
}

std::optional<QDBusMessage> LiveAccessibility::call(const Object& object, const QString& interface, const QString& method,
                                                    const QVariantList& arguments, std::string& problem) {
    if (!bus_) {
        problem = "no accessibility bus";
        return std::nullopt;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    ask.setArguments(arguments);
    const QDBusMessage reply = bus_->call(ask, QDBus::Block, session_.scaled(kCallMilliseconds));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        problem = (interface + "." + method + " of " + object.path + ": " + reply.errorMessage()).toStdString();
        return std::nullopt;
    }
    return reply;
}

std::optional<LiveAccessibility::Reading> LiveAccessibility::read(const Object& object, std::string& problem) {
    Reading reading;
    const auto name = call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                           {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")}, problem);
    if (!name) return std::nullopt;
    reading.name = name->arguments().constFirst().value<QDBusVariant>().variant().toString();
    const auto role = call(object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"), {}, problem);
    if (!role) return std::nullopt;
    reading.role = role->arguments().constFirst().toString();
    const auto state = call(object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"), {}, problem);
    if (!state) return std::nullopt;
    const QList<uint> words = qdbus_cast<QList<uint>>(state->arguments().constFirst());
    for (int word = 0; word < words.size(); ++word)
        for (int bit = 0; bit < 32; ++bit)
            if (words[word] & (1u << bit)) reading.states.insert(word * 32 + bit);
    // Every visible element is a component; the screen's coordinates (type 0).
    const auto extents = call(object, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
                              {QVariant::fromValue(uint(0))}, problem);
    if (!extents) return std::nullopt;
    const QDBusArgument box = extents->arguments().constFirst().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    reading.extents = QRect(x, y, width, height);
    // Not every element acts: no actions then.
    std::string none;
    if (const auto actions = call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"), {}, none)) {
        const QDBusArgument list = actions->arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString actionName, description, keys;
            list.beginStructure();
            list >> actionName >> description >> keys;
            list.endStructure();
            reading.actions << actionName;
        }
        list.endArray();
    }
    return reading;
}

bool LiveAccessibility::doAction(const Object& object, int index, std::string& problem) {
    const auto reply = call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index}, problem);
    if (!reply) return false;
    if (!reply->arguments().constFirst().toBool()) {
        problem = "DoAction(" + std::to_string(index) + ") of " + object.path.toStdString() + " answered false";
        return false;
    }
    return true;
}

}  // namespace vantry::live
