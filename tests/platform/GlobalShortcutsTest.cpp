// Global shortcuts: the recorded keys in the desktop's forms, the registrar
// over a fake backend, X11 key grabs over a fake keyboard, and the desktop
// portal over a stand-in portal on a private message bus.
#include "model/AppDefaults.h"
#include "platform/PreferenceDomain.h"
#include "platform/qt/GlobalShortcuts.h"
#include "platform/qt/PortalGlobalShortcuts.h"
#include "platform/qt/X11GlobalShortcuts.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace vantry {
namespace globalShortcutsTest {
namespace {

// The portable form reads the same under every interface language, and is the form the store
// keeps.
QKeySequence keys(const char* portable) { return QKeySequence::fromString(portable, QKeySequence::PortableText); }

// One key sequence has to give both desktop forms. Ctrl+Alt+V becomes keysym 0x76 with modifier
// bits 4 and 8 for X11, and the text CTRL+ALT+v for the portal.
TEST(GlobalShortcutsTest, RecordedKeysBecomeX11ChordsAndPortalTriggers) {
    struct Case {
        const char* keys;
        std::optional<KeyChord> expected;
        // Shown to the user when the keys are refused, so the wording is part of what is tested;
        // empty where a chord is expected.
        const char* why;
    };
    // F5 may stand alone but K may not, since grabbing a bare letter would take it from ordinary
    // typing. Shift+1 keeps the keysym of 1 and carries Shift as a modifier.
    const std::vector<Case> cases{
        {"Ctrl+Alt+V", KeyChord{0x76, 4 | 8, "CTRL+ALT+v"}, ""},
        {"Meta+Shift+1", KeyChord{0x31, 1 | 64, "SHIFT+LOGO+1"}, ""},
        {"Ctrl+Space", KeyChord{0x20, 4, "CTRL+space"}, ""},
        {"Ctrl+PgDown", KeyChord{0xff56, 4, "CTRL+Page_Down"}, ""},
        {"F5", KeyChord{0xffc2, 0, "F5"}, ""},
        {"K", std::nullopt, "Add Ctrl, Alt, Shift or Super to the key."},
        {"Ctrl+K, Ctrl+L", std::nullopt, "A global shortcut is one key combination."},
        {"", std::nullopt, "No keys were recorded."},
        {"Ctrl+CapsLock", std::nullopt, "This key can't be used for a global shortcut."},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(keyChord(keys(c.keys), &why), c.expected) << c.keys;
        if (!c.expected) {
            EXPECT_EQ(why.toStdString(), c.why) << c.keys;
        }
    }
}

// A backend that keeps every bind and refuses what a test says.
class FakeBackend final : public GlobalShortcutBackend {
public:
    std::vector<std::vector<GlobalShortcutBinding>> binds;
    // Left empty, it refuses nothing.
    std::function<Refusals(const std::vector<GlobalShortcutBinding>&)> refuse;

    // Answers through done before returning, so the registrar must cope with a result that arrives
    // inside its own call.
    void bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) override {
        binds.push_back(bindings);
        // Each bind replaces the whole set, so triggers from the one before must not linger.
        triggers_.clear();
        for (const auto& binding : bindings) {
            if (!binding.keys.isEmpty()) triggers_[binding.id] = binding.keys.toString(QKeySequence::NativeText);
        }
        done(refuse ? refuse(bindings) : Refusals{});
    }
    // Emits for any id, bound or not, so a test can also send one nobody registered.
    void press(const QString& id) { emit activated(id); }
};

struct RegistrarTest : ::testing::Test {
    void SetUp() override {
        test::ensureApp();
        // The store outlives a single test; keys left in it would be bound at the start of the
        // next.
        AppDefaults::store().removeAll();
    }

    // A registrar with the two app shortcuts over the given backends.
    std::unique_ptr<GlobalShortcutRegistrar> make(GlobalShortcutRegistrar::Backends backends) {
        auto registrar = std::make_unique<GlobalShortcutRegistrar>(AppDefaults::storePointer(), std::move(backends));
        // The order of registration is the order of the bindings: index 0 is openVantry and index
        // 1 toggleAwake in the tests below.
        registrar->registerHandler("openVantry", "Open Vantry", [this] { pressed.push_back("openVantry"); });
        registrar->registerHandler("toggleAwake", "Turn Keep Awake on or off", [this] { pressed.push_back("toggleAwake"); });
        return registrar;
    }
    // Backends whose portal and X11 answers are the given fakes.
    GlobalShortcutRegistrar::Backends fakes(bool portalOffered, bool onX11) {
        GlobalShortcutRegistrar::Backends backends;
        // Answers at once, so start() has chosen its backend by the time it returns.
        backends.portalOffered = [portalOffered](std::function<void(bool)> answer) { answer(portalOffered); };
        backends.portal = [this] {
            made.push_back("portal");
            auto backend = std::make_unique<FakeBackend>();
            // The registrar takes ownership; this plain pointer lets the test reach the fake and
            // is good only while the registrar lives.
            backend_ = backend.get();
            return backend;
        };
        // Leaving this factory empty is how the registrar is told there is no X11 to fall back on.
        if (onX11) {
            backends.x11 = [this] {
                made.push_back("x11");
                auto backend = std::make_unique<FakeBackend>();
                backend_ = backend.get();
                return backend;
            };
        }
        return backends;
    }
    // A missing value and one that is not a string both come back as nullopt.
    std::optional<std::string> stored(const char* id) {
        auto value = AppDefaults::store().object(std::string("vantry.shortcut.") + id);
        return value && value->asString() ? std::optional(*value->asString()) : std::nullopt;
    }

    // Names each backend as its factory runs, which shows the choice and also that the other one
    // was never built.
    std::vector<std::string> made;
    std::vector<std::string> pressed;
    FakeBackend* backend_ = nullptr;
};

TEST_F(RegistrarTest, ThePortalIsPreferredThenX11ElseEveryShortcutIsAbsentWithTheReason) {
    using State = GlobalShortcutRegistrar::State;
    struct Case {
        bool portal;
        bool x11;
        std::vector<std::string> made;
        State state;
    };
    // With both on offer only the portal is built; with neither, every shortcut is absent.
    const std::vector<Case> cases{
        {true, true, {"portal"}, State::unset},
        {false, true, {"x11"}, State::unset},
        {false, false, {}, State::absent},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all rounds, so the names from the round before have to go.
        made.clear();
        auto registrar = make(fakes(c.portal, c.x11));
        registrar->start();
        EXPECT_EQ(made, c.made);
        for (const char* id : {"openVantry", "toggleAwake"}) {
            EXPECT_EQ(registrar->status(id).state, c.state) << id;
        }
        if (c.state == State::absent) {
            EXPECT_EQ(registrar->status("openVantry").detail, GlobalShortcutRegistrar::kAbsentReason);
            // With no backend to take the keys, recording must leave the store untouched.
            registrar->record("openVantry", keys("Ctrl+Alt+V"));
            EXPECT_EQ(stored("openVantry"), std::nullopt);
        }
    }
}

TEST_F(RegistrarTest, StoredKeysAreBoundAtStartAndAPressRunsItsHandler) {
    // Has to be stored before start(), which is when the keys are read and bound.
    AppDefaults::store().set("vantry.shortcut.openVantry", std::string("Ctrl+Alt+V"));
    auto registrar = make(fakes(true, false));
    registrar->start();
    ASSERT_EQ(backend_->binds.size(), 1u);
    const auto& first = backend_->binds.front();
    // The shortcut without keys is handed over too, with an empty sequence, so a desktop that
    // assigns keys itself can offer it.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, "openVantry");
    EXPECT_EQ(first[0].keys, keys("Ctrl+Alt+V"));
    EXPECT_EQ(first[1].id, "toggleAwake");
    EXPECT_TRUE(first[1].keys.isEmpty());
    EXPECT_EQ(registrar->status("openVantry").state, GlobalShortcutRegistrar::State::active);
    EXPECT_EQ(registrar->status("toggleAwake").state, GlobalShortcutRegistrar::State::unset);

    // This one has no recorded keys, yet its press runs the handler: the id alone decides. The
    // unknown id further down runs nothing.
    backend_->press("toggleAwake");
    backend_->press("openVantry");
    backend_->press("somethingElse");
    EXPECT_EQ(pressed, (std::vector<std::string>{"toggleAwake", "openVantry"}));
}

TEST_F(RegistrarTest, ARecordingIsStoredOnlyOnceTheDesktopTookIt) {
    AppDefaults::store().set("vantry.shortcut.toggleAwake", std::string("Ctrl+Alt+A"));
    auto registrar = make(fakes(false, true));
    registrar->start();
    // The desktop takes anything but Ctrl+Alt+Del.
    backend_->refuse = [](const std::vector<GlobalShortcutBinding>& bindings) {
        GlobalShortcutBackend::Refusals refusals;
        for (const auto& b : bindings) {
            if (b.keys == keys("Ctrl+Alt+Del")) refusals[b.id] = "The desktop keeps this combination.";
        }
        return refusals;
    };

    registrar->record("toggleAwake", keys("Ctrl+Shift+K"));
    EXPECT_EQ(stored("toggleAwake"), "Ctrl+Shift+K");
    EXPECT_EQ(registrar->status("toggleAwake").state, GlobalShortcutRegistrar::State::active);

    const auto bindsBefore = backend_->binds.size();
    registrar->record("toggleAwake", keys("Ctrl+Alt+Del"));
    // The store still holds the keys that were last accepted.
    EXPECT_EQ(stored("toggleAwake"), "Ctrl+Shift+K");
    // The status keeps the refusal and its reason even though the earlier keys are bound again.
    EXPECT_EQ(registrar->status("toggleAwake"),
              (GlobalShortcutRegistrar::Status{GlobalShortcutRegistrar::State::refused,
                                               "The desktop keeps this combination."}));
    // The refused keys were tried, then the stored ones bound again.
    ASSERT_EQ(backend_->binds.size(), bindsBefore + 2);
    // The entry at bindsBefore is the refused attempt and the last one the restoring bind; index 1
    // in each is toggleAwake.
    EXPECT_EQ(backend_->binds[bindsBefore][1].keys, keys("Ctrl+Alt+Del"));
    EXPECT_EQ(backend_->binds.back()[1].keys, keys("Ctrl+Shift+K"));

    // Keys no desktop can take are refused before anything is bound.
    registrar->record("openVantry", keys("K"));
    // The count has not moved, so the lone K never reached the backend.
    EXPECT_EQ(backend_->binds.size(), bindsBefore + 2);
    EXPECT_EQ(registrar->status("openVantry").state, GlobalShortcutRegistrar::State::refused);
    EXPECT_EQ(stored("openVantry"), std::nullopt);

    // Recording nothing clears the shortcut.
    registrar->record("toggleAwake", QKeySequence());
    EXPECT_EQ(stored("toggleAwake"), std::nullopt);
    EXPECT_EQ(registrar->status("toggleAwake").state, GlobalShortcutRegistrar::State::unset);
}

// A keyboard whose key codes and grabs a test sets; `othersHold` are taken by another program.
class FakeKeyboard final : public XcbKeyGrabbing {
public:
    // From keysym to the key codes that produce it; a keysym without an entry yields none, as for
    // a key the keyboard lacks.
    std::map<std::uint32_t, std::vector<std::uint8_t>> codes;
    // Pairs of key code and modifier bits that are grabbed right now.
    std::set<std::pair<std::uint8_t, std::uint16_t>> held;
    std::set<std::pair<std::uint8_t, std::uint16_t>> othersHold;

    std::vector<std::uint8_t> keycodes(std::uint32_t keysym) override { return codes[keysym]; }
    // A combination held elsewhere fails and is not recorded, so held shows only what was truly
    // taken.
    bool grab(std::uint8_t keycode, std::uint16_t modifiers) override {
        if (othersHold.contains({keycode, modifiers})) return false;
        held.insert({keycode, modifiers});
        return true;
    }
    void ungrab(std::uint8_t keycode, std::uint16_t modifiers) override { held.erase({keycode, modifiers}); }
};

TEST(X11GlobalShortcutsTest, ChordsAreGrabbedWithTheLockVariantsAndPressesAreMatchedWithoutThem) {
    test::ensureApp();
    auto keyboard = std::make_unique<FakeKeyboard>();
    // Kept because the keyboard itself is moved into the shortcuts object, which owns it from here
    // on.
    FakeKeyboard* board = keyboard.get();
    board->codes[0x76] = {55};        // v
    board->codes[0x61] = {38, 120};   // a, on two keys
    // Only the plain combination is taken, not its lock variants; one failed grab has to refuse
    // the whole chord.
    board->othersHold = {{46, 4}};    // Ctrl+L belongs to another program
    board->codes[0x6c] = {46};        // l
    X11GlobalShortcuts shortcuts(std::move(keyboard));
    std::vector<QString> activated;
    QObject::connect(&shortcuts, &GlobalShortcutBackend::activated, [&](const QString& id) { activated.push_back(id); });

    GlobalShortcutBackend::Refusals refusals;
    shortcuts.bind({{"openVantry", "", keys("Ctrl+Alt+V")},
                    {"toggleAwake", "", keys("Ctrl+A")},
                    {"third", "", keys("Ctrl+L")},
                    {"fourth", "", keys("Ctrl+F35")},
                    {"unset", "", {}}},
                   [&](GlobalShortcutBackend::Refusals r) { refusals = r; });
    // The entry without keys is neither grabbed nor refused.
    EXPECT_EQ(refusals, (GlobalShortcutBackend::Refusals{{"third", "Another app already uses this combination."},
                                                         {"fourth", "This key is not on the keyboard."}}));
    // Each chord is grabbed four times: as it is, with lock bit 2, with lock bit 16 and with both.
    // So 12 gives 12, 14, 28 and 30, and 4 gives 4, 6, 20 and 22. The letter a sits on two keys
    // and takes eight grabs. Code 46 is missing altogether, so the refused Ctrl+L left no variant
    // behind.
    const std::set<std::pair<std::uint8_t, std::uint16_t>> expected{
        {55, 12}, {55, 14}, {55, 28}, {55, 30}, {38, 4}, {38, 6}, {38, 20}, {38, 22}, {120, 4}, {120, 6}, {120, 20},
        {120, 22}};
    EXPECT_EQ(board->held, expected);
    EXPECT_FALSE(shortcuts.trigger("openVantry").isEmpty());

    struct Press {
        std::uint8_t code;
        std::uint16_t state;
    };
    // Lock bits are dropped before matching: 28 becomes 12 and 6 becomes 4, so the first three
    // presses count. Code 55 with 4 lacks Alt, and code 38 with 5 has Shift, which is not a lock,
    // so neither matches.
    for (Press press : {Press{55, 12}, Press{55, 12 | 16}, Press{120, 4 | 2}, Press{55, 4}, Press{38, 4 | 1}}) {
        board->pressed(press.code, press.state);
    }
    EXPECT_EQ(activated, (std::vector<QString>{"openVantry", "openVantry", "toggleAwake"}));

    // A new bind lets go of every earlier grab.
    shortcuts.bind({{"openVantry", "", keys("Ctrl+Alt+A")}}, [](GlobalShortcutBackend::Refusals) {});
    // Codes 38 and 120 now appear with 12 and its variants; the grabs on 55 and those built on 4
    // are gone.
    EXPECT_EQ(board->held, (std::set<std::pair<std::uint8_t, std::uint16_t>>{
                               {38, 12}, {38, 14}, {38, 28}, {38, 30}, {120, 12}, {120, 14}, {120, 28}, {120, 30}}));
}

// org.freedesktop.portal.GlobalShortcuts as a portal answers it: each call
// is answered with its request path, then a Response signal there.
class StandInPortal final : public QDBusVirtualObject {
public:
    explicit StandInPortal(const QString& address) : bus_(QDBusConnection::connectToBus(address, "stand-in-portal")) {
        // SubPath lets this one object answer for the session and request paths beneath it too. It
        // is registered ahead of the service name, so a client that sees the name also finds the
        // object.
        bus_.registerVirtualObject("/org/freedesktop/portal/desktop", this, QDBusConnection::SubPath);
        bus_.registerService("org.freedesktop.portal.Desktop");
    }
    ~StandInPortal() override {
        bus_.unregisterObject("/org/freedesktop/portal/desktop", QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus("stand-in-portal");
    }
    QString introspect(const QString&) const override { return {}; }

    // Handles the few calls the client makes, telling them apart by member name alone; false
    // leaves anything else to QtDBus as unhandled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // The portal builds paths from the caller's unique name without its colon and with dots
        // replaced: ":1.42" becomes "1_42".
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        const auto arguments = message.arguments();
        if (message.member() == "Get") {
            // Any property read gets 1, which is enough for the portal to count as offered.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            return true;
        }
        if (message.member() == "Close") {
            // The session being closed is the path the call was sent to.
            closed.push_back(message.path());
            connection.send(message.createReply());
            return true;
        }
        if (message.member() == "CreateSession") {
            const auto options = qdbus_cast<QVariantMap>(arguments.at(0));
            // The caller chooses the last part through its token, so the client can know the path
            // in advance.
            session = "/org/freedesktop/portal/desktop/session/" + sender + "/" +
                      options.value("session_handle_token").toString();
            respond(message, connection, options.value("handle_token").toString(), createCode,
                    {{"session_handle", session}});
            return true;
        }
        if (message.member() == "BindShortcuts") {
            boundSession = qdbus_cast<QDBusObjectPath>(arguments.at(0)).path();
            asked = qdbus_cast<PortalShortcutList>(arguments.at(1));
            PortalShortcutList taken;
            for (const auto& shortcut : asked) {
                // A refused shortcut is only left out of the list; the response code still says
                // success, so the client has to compare what it asked with what it got.
                if (refused.contains(shortcut.id)) continue;
                // The trigger text is fixed, so a test can tell the portal's wording from one the
                // client made up.
                taken.push_back({shortcut.id, {{"description", shortcut.options.value("description")},
                                               {"trigger_description", QStringLiteral("Press Ctrl+Alt+V")}}});
            }
            const auto options = qdbus_cast<QVariantMap>(arguments.at(3));
            respond(message, connection, options.value("handle_token").toString(), bindCode,
                    {{"shortcuts", QVariant::fromValue(taken)}});
            return true;
        }
        return false;
    }

    // The session is a parameter so that a test can also send an activation that belongs to
    // somebody else.
    void activate(const QString& id, const QString& inSession) {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         "org.freedesktop.portal.GlobalShortcuts", "Activated");
        signal << QVariant::fromValue(QDBusObjectPath(inSession)) << id << qulonglong(1) << QVariantMap();
        bus_.send(signal);
    }

    // Zero lets the request succeed; the tests use 1 to refuse it. bindCode works the same way for
    // the later step.
    uint createCode = 0;
    uint bindCode = 0;
    std::set<QString> refused;
    // The session handed out last; boundSession is the one the client then named, and the two
    // should agree.
    QString session;
    QString boundSession;
    PortalShortcutList asked;
    std::vector<QString> closed;

private:
    // Gives the two-step portal answer: the call returns the request path, and the outcome follows
    // as a Response signal on that path.
    void respond(const QDBusMessage& message, const QDBusConnection& connection, const QString& token, uint code,
                 QVariantMap results) {
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        const QString request = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response = QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
        response << code << results;
        // Sent right behind the reply, so a client that subscribes only after reading the reply
        // could miss it.
        connection.send(response);
    }

    QDBusConnection bus_;
};

TEST(PortalGlobalShortcutsTest, ASessionIsBoundWithTheRecordedTriggersAndItsActivationsArePresses) {
    test::ensureApp();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    StandInPortal portal(privateBus.address());
    QDBusConnection client = QDBusConnection::connectToBus(privateBus.address(), "portal-client");

    // Empty until the answer arrives, which keeps "not yet" apart from "no". The wait runs the
    // event loop the answer needs.
    std::optional<bool> offered;
    PortalGlobalShortcuts::offered(client, [&](bool answer) { offered = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered.has_value(); }, 10'000));
    EXPECT_TRUE(*offered);

    auto shortcuts = std::make_unique<PortalGlobalShortcuts>(client);
    std::vector<QString> activated;
    QObject::connect(shortcuts.get(), &GlobalShortcutBackend::activated,
                     [&](const QString& id) { activated.push_back(id); });
    // Turns the asynchronous bind into a plain call: it waits up to ten seconds, and on silence
    // returns an entry that matches no expectation.
    auto bind = [&](std::vector<GlobalShortcutBinding> bindings) {
        std::optional<GlobalShortcutBackend::Refusals> outcome;
        shortcuts->bind(bindings, [&](GlobalShortcutBackend::Refusals refusals) { outcome = refusals; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10'000));
        return outcome.value_or(GlobalShortcutBackend::Refusals{{"", "no answer"}});
    };

    portal.refused = {"toggleAwake"};
    auto refusals = bind({{"openVantry", "Open Vantry", keys("Ctrl+Alt+V")}, {"toggleAwake", "Keep Awake", {}}});
    // toggleAwake was missing from the portal's list though the response itself succeeded.
    EXPECT_EQ(refusals, (GlobalShortcutBackend::Refusals{{"toggleAwake", "The desktop did not take this shortcut."}}));
    EXPECT_EQ(portal.boundSession, portal.session);
    ASSERT_EQ(portal.asked.size(), 2);
    // The portal form of the recorded keys, as in the chord table above.
    EXPECT_EQ(portal.asked[0].options.value("preferred_trigger").toString(), "CTRL+ALT+v");
    EXPECT_EQ(portal.asked[0].options.value("description").toString(), "Open Vantry");
    // Without recorded keys no trigger is proposed, and the desktop is left to choose.
    EXPECT_FALSE(portal.asked[1].options.contains("preferred_trigger"));
    // What is shown is the portal's own description, not the keys that were asked for.
    EXPECT_EQ(shortcuts->trigger("openVantry"), "Press Ctrl+Alt+V");

    portal.activate("openVantry", portal.session);
    // Same id but another session; sent second, so it would arrive after the valid one.
    portal.activate("openVantry", "/org/freedesktop/portal/desktop/session/someone/else");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activated.empty(); }, 10'000));
    // Leaves the foreign activation time to arrive; checking at once could pass before it had been
    // delivered.
    QTest::qWait(100);
    EXPECT_EQ(activated, std::vector<QString>{"openVantry"});

    // Binding again closes the earlier session; a refused session refuses every shortcut.
    const QString earlier = portal.session;
    portal.createCode = 1;
    refusals = bind({{"openVantry", "Open Vantry", keys("Ctrl+Alt+V")}});
    EXPECT_EQ(refusals.at("openVantry"), "The desktop did not open a shortcuts session.");
    // The close is a message of its own and may arrive after the bind has been answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !portal.closed.empty(); }, 10'000));
    EXPECT_EQ(portal.closed.front(), earlier);
    // Opening a session works again, so this attempt gets as far as the bind and is refused there,
    // with a different message.
    portal.createCode = 0;
    portal.bindCode = 1;
    refusals = bind({{"openVantry", "Open Vantry", keys("Ctrl+Alt+V")}});
    EXPECT_EQ(refusals.at("openVantry"), "The shortcuts were not allowed.");

    // Destroyed while its connection is still open; only then is the connection dropped by name.
    shortcuts.reset();
    QDBusConnection::disconnectFromBus("portal-client");
}

TEST(PortalGlobalShortcutsTest, ABusWithoutThePortalDoesNotOfferIt) {
    test::ensureApp();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    // The bus runs but nobody owns the portal's name. The client still has to get an answer, a
    // plain false, and not be left waiting.
    QDBusConnection client = QDBusConnection::connectToBus(privateBus.address(), "portal-less");
    std::optional<bool> offered;
    PortalGlobalShortcuts::offered(client, [&](bool answer) { offered = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered.has_value(); }, 10'000));
    EXPECT_FALSE(*offered);
    QDBusConnection::disconnectFromBus("portal-less");
}

}  // namespace
}  // namespace globalShortcutsTest
}  // namespace vantry
