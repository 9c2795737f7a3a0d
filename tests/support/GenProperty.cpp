#include "support/GenProperty.h"

#include <cstdlib>
#include <sstream>

namespace vantry::test {

namespace {

// The runs report through their answer, so nothing is printed while they
// go, and no failure is kept for RapidCheck's own summary at exit: a
// planted fault's expected failure would read like a real one there.
class SilentListener final : public rc::detail::TestListener {
public:
    void onTestCaseFinished(const rc::detail::CaseDescription&) override {}
    void onShrinkTried(const rc::detail::CaseDescription&, bool) override {}
    void onTestFinished(const rc::detail::TestMetadata&, const rc::detail::TestResult&) override {}
};

std::uint64_t numberFrom(const char* text, std::uint64_t fallback) {
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    return end != nullptr && *end == '\0' ? value : fallback;
}

}  // namespace

std::uint64_t propertySeed() {
    return numberFrom(std::getenv("VANTRY_PROPERTY_SEED"), kPropertySeed);
}

int propertyCases(int atLeast) {
    auto asked = numberFrom(std::getenv("VANTRY_PROPERTY_CASES"), 0);
    return asked > static_cast<std::uint64_t>(atLeast) && asked < 100'000'000 ? static_cast<int>(asked) : atLeast;
}

void nameSeedForRapidCheck() {
    if (std::getenv("RC_PARAMS") == nullptr) {
        ::setenv("RC_PARAMS", ("seed=" + std::to_string(propertySeed())).c_str(), 0);
    }
}

namespace propertyDetail {

rc::detail::TestParams paramsFor(int cases) {
    // RapidCheck announces its own configuration once, from RC_PARAMS as
    // nameSeedForRapidCheck set it.
    [[maybe_unused]] static const bool announced =
        !rc::detail::configToMinimalString(rc::detail::configuration()).empty();
    rc::detail::TestParams params;
    params.seed = propertySeed();
    params.maxSuccess = propertyCases(cases);
    params.maxSize = 100;
    params.maxDiscardRatio = 10;
    return params;
}

rc::detail::TestResult checkQuietly(const rc::detail::Property& property, const std::string& name,
                                    const rc::detail::TestParams& params) {
    SilentListener listener;
    rc::detail::TestMetadata metadata;
    metadata.id = name;
    metadata.description = name;
    return rc::detail::checkProperty(property, metadata, params, listener);
}

PropertyRun summarise(const rc::detail::TestResult& result, const std::string& name, std::uint64_t seed,
                      int cases) {
    PropertyRun run;
    run.seed = seed;
    run.cases = cases;
    if (result.is<rc::detail::SuccessResult>()) {
        run.passed = true;
        run.casesPassed = result.get<rc::detail::SuccessResult>().numSuccess;
        return run;
    }
    if (result.is<rc::detail::FailureResult>()) {
        run.casesPassed = result.get<rc::detail::FailureResult>().numSuccess;
    } else if (result.is<rc::detail::GaveUpResult>()) {
        run.casesPassed = result.get<rc::detail::GaveUpResult>().numSuccess;
    }
    std::ostringstream report;
    report << "property " << name << " failed with seed " << seed << " after " << run.casesPassed << " of "
           << cases << " cases (run again with VANTRY_PROPERTY_SEED=" << seed << ")\n";
    rc::detail::printResultMessage(result, report);
    run.report = report.str();
    return run;
}

}  // namespace propertyDetail

}  // namespace vantry::test
