#pragma once

#include <rapidcheck.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Runs a rule over generated cases the same way on every machine: one fixed
// seed, at least a thousand cases, and a failure that names the seed it can
// be run again with. The generators the rules share are in the Gen*.h
// headers beside this one (Generators.h includes them all).
namespace vantry::test {

// Every property runs over at least this many cases.
inline constexpr int kPropertyCases = 1000;
// The seed every run starts from unless VANTRY_PROPERTY_SEED says another.
inline constexpr std::uint64_t kPropertySeed = 0x7a17'0038;

// What running a property came to.
struct PropertyRun {
    bool passed = false;
    std::uint64_t seed = 0;
    int cases = 0;           // the cases asked for
    int casesPassed = 0;     // before the first failure, or all of them
    std::string report;      // the shrunk case and the seed to run it again with; "" when it passed
};

// The seed in use: $VANTRY_PROPERTY_SEED (decimal, or hex with 0x) when set, else kPropertySeed.
std::uint64_t propertySeed();

// RapidCheck announces its configuration, a random seed unless RC_PARAMS
// names one: ours is named once, as the program starts, so the log shows the
// seed the runs use and no test changes the environment for the next.
void nameSeedForRapidCheck();
// The cases in use: `atLeast`, or $VANTRY_PROPERTY_CASES when that is more.
int propertyCases(int atLeast = kPropertyCases);

namespace propertyDetail {
rc::detail::TestResult checkQuietly(const rc::detail::Property& property, const std::string& name,
                                    const rc::detail::TestParams& params);
PropertyRun summarise(const rc::detail::TestResult& result, const std::string& name, std::uint64_t seed, int cases);
rc::detail::TestParams paramsFor(int cases);
}  // namespace propertyDetail

// Runs `property` (a callable whose arguments RapidCheck generates, or that
// draws with *gen inside) with propertySeed() over propertyCases(cases)
// cases, shrinking a failure. Prints nothing and never throws: a planted
// fault's run is read from the answer.
template <typename Testable>
PropertyRun runProperty(const std::string& name, Testable&& property, int cases = kPropertyCases) {
    auto params = propertyDetail::paramsFor(cases);
    auto result = propertyDetail::checkQuietly(rc::detail::toProperty(std::forward<Testable>(property)), name, params);
    return propertyDetail::summarise(result, name, params.seed, params.maxSuccess);
}

// The generator drawn at the largest size whatever the case's: RapidCheck
// scales a range, and so a choice among elements, with the case's size, so
// early cases would draw only the first few choices; this draws every
// choice as often from the first case on (and still shrinks toward the first).
template <typename T>
rc::Gen<T> evenly(rc::Gen<T> generator) {
    return rc::gen::resize(100, std::move(generator));
}

// `count` values drawn from the generator with propertySeed(), their sizes
// rising from 0 to 100 as a run's cases do: to check what a generator makes
// (that every kind of case comes up), not to prove a rule.
template <typename T>
std::vector<T> samples(const rc::Gen<T>& generator, int count = kPropertyCases) {
    std::vector<T> drawn;
    rc::Random random(propertySeed());
    for (int index = 0; index < count; ++index) drawn.push_back(generator(random.split(), index % 101).value());
    return drawn;
}

}  // namespace vantry::test

// A GoogleTest test that runs the body as a property over kPropertyCases
// cases with the fixed seed and fails with the report, seed included:
//   VANTRY_PROPERTY(PathSpellings, StandardiseAlike, (const PathSpelling& s)) { RC_ASSERT(...); }
#define VANTRY_PROPERTY(Suite, Name, ArgList)                                              \
    void vantryProperty_##Suite##_##Name ArgList;                                          \
    TEST(Suite, Name) {                                                                    \
        auto vantryRun = ::vantry::test::runProperty(#Suite "." #Name,                      \
                                                     &vantryProperty_##Suite##_##Name);     \
        EXPECT_TRUE(vantryRun.passed) << vantryRun.report;                                 \
    }                                                                                      \
    void vantryProperty_##Suite##_##Name ArgList
