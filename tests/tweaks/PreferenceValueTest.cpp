#include "tweaks/PreferenceValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace vantry {
namespace preferenceValueTest {
namespace {

TEST(PreferenceValueTest, StoredValuesMapToCases) {
    EXPECT_EQ(PreferenceValue::from(PropertyValue(true)), PreferenceValue::boolean(true));
    EXPECT_EQ(PreferenceValue::from(PropertyValue(0)), PreferenceValue::integer(0));
    EXPECT_EQ(PreferenceValue::from(PropertyValue(0.0)), PreferenceValue::real(0.0));  // not int
    EXPECT_EQ(PreferenceValue::from(PropertyValue("bottom")), PreferenceValue::string("bottom"));
    EXPECT_FALSE(PreferenceValue::from(std::nullopt));
    EXPECT_FALSE(PreferenceValue::from(PropertyValue(PropertyValue::Data{1, 2})));
    EXPECT_FALSE(PreferenceValue::from(PropertyValue(PropertyValue::Array{})));
    EXPECT_FALSE(PreferenceValue::from(PropertyValue(PropertyValue::Dictionary{})));
    EXPECT_FALSE(PreferenceValue::from(PropertyValue(std::chrono::system_clock::now())));

    // A Boolean stays a Boolean through the stored form, never an integer.
    auto back = PreferenceValue::from(PreferenceValue::boolean(false).propertyValue());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind(), PreferenceValue::Case::boolean);
}

TEST(PreferenceValueTest, EqualityIsByCaseAndPayload) {
    EXPECT_NE(PreferenceValue::integer(1), PreferenceValue::real(1.0));
    EXPECT_NE(PreferenceValue::boolean(true), PreferenceValue::integer(1));
    EXPECT_EQ(PreferenceValue::real(0.0), PreferenceValue::real(-0.0));
    EXPECT_NE(PreferenceValue::real(NAN), PreferenceValue::real(NAN));
    EXPECT_EQ(PreferenceValue::string("a"), PreferenceValue::string(std::string("a")));
}

TEST(PreferenceValueTest, JSONFormHasOneCaseMemberWithAPayload) {
    EXPECT_EQ(nlohmann::json(PreferenceValue::boolean(true)), nlohmann::json::parse(R"({"bool":{"_0":true}})"));
    EXPECT_EQ(nlohmann::json(PreferenceValue::integer(-3)), nlohmann::json::parse(R"({"int":{"_0":-3}})"));
    EXPECT_EQ(nlohmann::json(PreferenceValue::real(0.5)), nlohmann::json::parse(R"({"double":{"_0":0.5}})"));
    EXPECT_EQ(nlohmann::json(PreferenceValue::string("x")), nlohmann::json::parse(R"({"string":{"_0":"x"}})"));
    for (auto value : {PreferenceValue::boolean(false), PreferenceValue::integer(std::numeric_limits<std::int64_t>::min()),
                       PreferenceValue::real(1e300), PreferenceValue::string("ünïcode")}) {
        EXPECT_EQ(nlohmann::json(value).get<PreferenceValue>(), value);
    }
    EXPECT_THROW(nlohmann::json(PreferenceValue::real(INFINITY)), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(PreferenceValue::real(NAN)), nlohmann::json::exception);
}

TEST(PreferenceValueTest, ReadingChecksCasesAndPayloadTypes) {
    auto read = [](const char* text) { return nlohmann::json::parse(text).get<PreferenceValue>(); };
    EXPECT_EQ(read(R"({"double":{"_0":1}})"), PreferenceValue::real(1.0));
    EXPECT_EQ(read(R"({"int":{"_0":2.0}})"), PreferenceValue::integer(2));
    EXPECT_EQ(read(R"({"bool":{"_0":true},"other":1})"), PreferenceValue::boolean(true));  // unknown names ignored

    for (const char* text : {R"({"int":{"_0":1.5}})", R"({"int":{"_0":18446744073709551615}})",
                             R"({"int":{"_0":"1"}})", R"({"bool":{"_0":1}})", R"({"string":{"_0":5}})",
                             R"({"double":{"_0":"1"}})", R"({"double":{}})", R"({"double":1})",
                             R"({"bool":{"_0":true},"int":{"_0":1}})", R"({})", R"([])"}) {
        EXPECT_THROW(read(text), nlohmann::json::exception) << text;
    }
    try {
        read(R"({"x":1})");
        FAIL();
    } catch (const nlohmann::json::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Invalid number of keys found, expected one."), std::string::npos);
    }
}

}  // namespace
}  // namespace preferenceValueTest
}  // namespace vantry
