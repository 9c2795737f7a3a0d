#include "apps/services/UpdateFeed.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace vantry {
namespace updateFeedTest {
namespace {

const QUrl kBase(QStringLiteral("https://example.com/vantry/updates"));

TEST(UpdateFeedTest, TheFeedAddressCarriesTheTrimmedVersion) {
    EXPECT_EQ(appcastURL(kBase, QStringLiteral("2.4"))->toString(),
              QStringLiteral("https://example.com/vantry/updates/appcast.xml?cv=2.4"));
    EXPECT_EQ(appcastURL(kBase, QStringLiteral("  2.4\n"))->toString(),
              QStringLiteral("https://example.com/vantry/updates/appcast.xml?cv=2.4"));
    EXPECT_EQ(appcastURL(QUrl(QStringLiteral("https://example.com/feed/")), QStringLiteral("1"))->toString(),
              QStringLiteral("https://example.com/feed/appcast.xml?cv=1"));
    EXPECT_EQ(appcastURL(QUrl(QStringLiteral("https://example.com")), QStringLiteral("1"))->path(),
              QStringLiteral("/appcast.xml"));
}

TEST(UpdateFeedTest, ABlankOrMissingVersionSendsNoQueryAtAll) {
    for (const auto& version : {std::optional<QString>{}, std::optional<QString>(QStringLiteral("   ")),
                                std::optional<QString>(QString())}) {
        auto address = appcastURL(kBase, version);
        ASSERT_TRUE(address.has_value());
        EXPECT_FALSE(address->hasQuery());
        EXPECT_EQ(address->toString(), QStringLiteral("https://example.com/vantry/updates/appcast.xml"));
    }
    // A query on the base does not survive either.
    auto address = appcastURL(QUrl(QStringLiteral("https://example.com/u?x=1")), std::nullopt);
    EXPECT_FALSE(address->hasQuery());
}

TEST(UpdateFeedTest, AVersionWithDelimitersStaysOneItem) {
    auto address = appcastURL(kBase, QStringLiteral("1.0&cv=9 beta+1"));
    ASSERT_TRUE(address.has_value());
    QUrlQuery query(*address);
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cv"), QUrl::FullyDecoded), QStringLiteral("1.0&cv=9 beta+1"));
}

TEST(UpdateFeedTest, AnAddressThatCannotBeTakenApartGivesNothing) {
    EXPECT_FALSE(appcastURL(QUrl(QStringLiteral("http://[::1")), QStringLiteral("1")).has_value());
    EXPECT_FALSE(appcastURL(QUrl(), QStringLiteral("1")).has_value());
}

TEST(UpdateFeedTest, TheUserAgentNamesVersionSystemAndProcessor) {
    EXPECT_EQ(updateUserAgent(QStringLiteral("1.0"), false), QStringLiteral("Vantry/1.0 Linux x86_64"));
    EXPECT_EQ(updateUserAgent(QStringLiteral(" 2.4\n"), true), QStringLiteral("Vantry/2.4 Linux arm64"));
    EXPECT_EQ(updateUserAgent(QStringLiteral(" \t"), false), QStringLiteral("Vantry Linux x86_64"));
    EXPECT_EQ(updateUserAgent(std::nullopt, true), QStringLiteral("Vantry Linux arm64"));
}

}  // namespace
}  // namespace updateFeedTest
}  // namespace vantry
