// The plain-text clipboard's reduction on source-like text of 1 MB and
// 10 MB (code, comments, blank lines, directives, a block comment now and
// then), beside `sed -e '/^[[:space:]]*#/d' -e '/^[[:space:]]*$/d'` on the
// same 10 MB read from a file, all as wall time.
#include "platform/CommandRunner.h"
#include "quicktools/LeanText.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace vantry::bench {
namespace {

std::string sourceLike(std::size_t bytes) {
    static const char* const kLines[] = {
        "#include <vector>",
        "// what the next function is for",
        "static int add(int a, int b) {   ",
        "    return a + b;\t",
        "",
        "   ",
        "/* a block",
        "   that spans lines */",
        "#pragma once",
        "# a note in hash style",
        "    std::vector<int> values{1, 2, 3}; // trailing remark",
        "<!-- markup remark -->",
        "}",
    };
    std::string text;
    text.reserve(bytes + 80);
    for (std::size_t line = 0; text.size() < bytes; ++line) {
        text += kLines[line % std::size(kLines)];
        text += '\n';
    }
    return text;
}

void BM_LeanText(benchmark::State& state) {
    const std::string text = sourceLike(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        LeanText lean = leanText(text);
        benchmark::DoNotOptimize(lean);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LeanText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SedOnTheSameText(benchmark::State& state) {
    char path[] = "/tmp/vantry-lean-bench-XXXXXX";
    const int descriptor = ::mkstemp(path);
    if (descriptor < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(descriptor);
    {
        std::ofstream out(path, std::ios::binary);
        out << sourceLike(10u << 20);
    }
    for (auto _ : state) {
        ShellResult result = runCommand("/bin/sed", {"-e", "/^[[:space:]]*#/d", "-e", "/^[[:space:]]*$/d", path});
        if (!result.succeeded()) state.SkipWithError("sed did not run");
        benchmark::DoNotOptimize(result);
    }
    ::unlink(path);
}
BENCHMARK(BM_SedOnTheSameText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
