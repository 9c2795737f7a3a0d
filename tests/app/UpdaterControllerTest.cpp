#include "app/services/UpdaterController.h"
#include "platform/MachineArchitecture.h"
#include "platform/MainBundle.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantry {
namespace updaterControllerTest {
namespace {

class RecordingFramework final : public SoftwareUpdateFramework {
public:
    struct Record {
        FeedAddressProvider feedAddress;
        QString userAgent;
        std::vector<QObject*> checks;
        int starts = 0;
    };
    explicit RecordingFramework(Record& record) : record_(record) {}
    void start(FeedAddressProvider feedAddress) override {
        ++record_.starts;
        record_.feedAddress = std::move(feedAddress);
    }
    void setUserAgent(const QString& userAgent) override { record_.userAgent = userAgent; }
    QString userAgent() const override { return record_.userAgent; }
    void checkForUpdates(QObject* sender) override { record_.checks.push_back(sender); }
    bool isAvailable() const override { return true; }

private:
    Record& record_;
};

class UpdaterControllerTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    void TearDown() override { MainBundle::setInfoDictionaryForTesting(std::nullopt); }
    static void useVersion(std::optional<PropertyValue> version) {
        PropertyValue::Dictionary info{{"CFBundleIdentifier", PropertyValue("com.dunmarrow.vantry")}};
        if (version) info.emplace("CFBundleShortVersionString", *version);
        MainBundle::setInfoDictionaryForTesting(info);
    }
    static QString architecture() { return hasArm64Processor() ? QStringLiteral("arm64") : QStringLiteral("x86_64"); }
};

TEST_F(UpdaterControllerTest, StartsTheUpdaterWithTheUserAgentOfThisLaunch) {
    useVersion(PropertyValue(" 3.2\n"));
    RecordingFramework::Record record;
    UpdaterController updater(std::make_unique<RecordingFramework>(record),
                              QUrl(QStringLiteral("https://example.com/updates/")));
    EXPECT_EQ(record.starts, 1);
    EXPECT_EQ(record.userAgent, QStringLiteral("Vantry/3.2 Linux ") + architecture());

    useVersion(PropertyValue("9.9"));  // built once per launch
    EXPECT_EQ(record.userAgent, QStringLiteral("Vantry/3.2 Linux ") + architecture());
}

TEST_F(UpdaterControllerTest, TheFeedAddressIsComputedAnewForEveryCheck) {
    useVersion(PropertyValue("3.2"));
    RecordingFramework::Record record;
    UpdaterController updater(std::make_unique<RecordingFramework>(record),
                              QUrl(QStringLiteral("https://example.com/updates/")));
    ASSERT_TRUE(record.feedAddress);
    EXPECT_EQ(record.feedAddress(), QStringLiteral("https://example.com/updates/appcast.xml?cv=3.2"));
    useVersion(PropertyValue("3.3"));
    EXPECT_EQ(record.feedAddress(), QStringLiteral("https://example.com/updates/appcast.xml?cv=3.3"));
    useVersion(PropertyValue(4));  // not a string: no version
    EXPECT_EQ(record.feedAddress(), QStringLiteral("https://example.com/updates/appcast.xml"));
    useVersion(std::nullopt);
    EXPECT_EQ(record.feedAddress(), QStringLiteral("https://example.com/updates/appcast.xml"));
}

TEST_F(UpdaterControllerTest, WithoutAVersionTheUserAgentIsVantryAlone) {
    useVersion(std::nullopt);
    RecordingFramework::Record record;
    UpdaterController updater(std::make_unique<RecordingFramework>(record));
    EXPECT_TRUE(record.userAgent.startsWith(QStringLiteral("Vantry Linux ")));
    EXPECT_TRUE(record.feedAddress()->startsWith(QStringLiteral("https://")));
}

TEST_F(UpdaterControllerTest, AnUnformableFeedAddressIsNone) {
    RecordingFramework::Record record;
    UpdaterController updater(std::make_unique<RecordingFramework>(record), QUrl(QStringLiteral("http://[::1")));
    EXPECT_FALSE(record.feedAddress().has_value());
}

TEST_F(UpdaterControllerTest, ChecksReachTheFrameworkWithTheirSender) {
    RecordingFramework::Record record;
    UpdaterController updater(std::make_unique<RecordingFramework>(record));
    QObject menuItem;
    updater.checkForUpdates(&menuItem);
    UpdateService service(updater);
    UpdateServicing& servicing = service;
    servicing.checkForUpdates();
    EXPECT_EQ(record.checks, (std::vector<QObject*>{&menuItem, nullptr}));
}

TEST_F(UpdaterControllerTest, LinuxHasNoSelfUpdatingFramework) {
    UpdaterController updater;
    EXPECT_FALSE(updater.framework().isAvailable());
    EXPECT_TRUE(updater.framework().userAgent().startsWith(QStringLiteral("Vantry")));
    updater.checkForUpdates();  // answered by a log line, nothing else
}

}  // namespace
}  // namespace updaterControllerTest
}  // namespace vantry
