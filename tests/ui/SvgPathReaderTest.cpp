#include "ui/SvgPathReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

// Beside the type, where GoogleTest looks for its printer.
namespace vantry {

void PrintTo(const Outline& outline, std::ostream* out) {
    for (const auto& element : outline.elements) {
        *out << "MLQCZ"[static_cast<int>(element.kind)];
        for (const auto& point : element.points) *out << " " << point.x << "," << point.y;
        *out << "; ";
    }
}

}  // namespace vantry

namespace vantry {
namespace svgPathReaderTest {
namespace {

using Kind = Outline::Kind;
using P = Outline::Point;

Outline outline(std::initializer_list<Outline::Element> elements) { return Outline{elements}; }
Outline::Element move(P to) { return {Kind::move, {to}}; }
Outline::Element line(P to) { return {Kind::line, {to}}; }
Outline::Element quad(P control, P to) { return {Kind::quad, {control, to}}; }
Outline::Element cubic(P c1, P c2, P to) { return {Kind::cubic, {c1, c2, to}}; }
Outline::Element close() { return {Kind::close, {}}; }

TEST(SvgPathReader, ReadsCommandsAsWritten) {
    const struct {
        const char* text;
        Outline want;
    } cases[] = {
        {"", {}},
        {"M10 10 20 20", outline({move({10, 10}), line({20, 20})})},
        {"m10 10 5 5", outline({move({10, 10}), line({15, 15})})},
        {"M0 0 S10 10 20 0", outline({move({0, 0}), cubic({0, 0}, {10, 10}, {20, 0})})},
        {"M0 0 C1 1 5 5 10 0 S10 10 20 0",
         outline({move({0, 0}), cubic({1, 1}, {5, 5}, {10, 0}), cubic({15, -5}, {10, 10}, {20, 0})})},
        {"M0 0 Q5 5 10 0 T20 0", outline({move({0, 0}), quad({5, 5}, {10, 0}), quad({15, -5}, {20, 0})})},
        // T after a line has no control to reflect: the current point serves.
        {"M0 0 L4 4 T8 0", outline({move({0, 0}), line({4, 4}), quad({4, 4}, {8, 0})})},
        {"M0 0 Q5 5 10 0 L20 0 S25 5 30 0",
         outline({move({0, 0}), quad({5, 5}, {10, 0}), line({20, 0}), cubic({20, 0}, {25, 5}, {30, 0})})},
        {"M1 2 H5 V6 h1 v-1", outline({move({1, 2}), line({5, 2}), line({5, 6}), line({6, 6}), line({6, 5})})},
        {"M1 1 L2 2 Z l1 1", outline({move({1, 1}), line({2, 2}), close(), line({2, 2})})},
        {"m1 1 c1 1 2 2 3 3 q1 1 2 2",
         outline({move({1, 1}), cubic({2, 2}, {3, 3}, {4, 4}), quad({5, 5}, {6, 6})})},
        {"M10-5", outline({move({10, -5})})},
        {"M\u22125 3", outline({move({-5, 3})})},
        {"M+3,4", outline({move({3, 4})})},
        {"M1e1 2E-1", outline({move({10, 0.2})})},
        // Every "." joins the number, so ".5.5" is one token that does not convert.
        {"M.5.5", outline({move({0, 0})})},
        {"M.5 .5", outline({move({0.5, 0.5})})},
        {"M1.2.3 4", outline({move({0, 4})})},
        {"M1e 2", outline({move({0, 2})})},
        {"M0 0 A5 5 0 0 1 10 10 L3 3", outline({move({0, 0}), line({3, 3})})},
        {"M 1 , 2\t\r\nL\r\n3 4", outline({move({1, 2}), line({3, 4})})},
        {"5 5", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseSVGPath(c.text), c.want) << c.text;
}

TEST(SvgPathReader, PassesOverWhatNoCommandConsumes) {
    const struct {
        const char* text;
        Outline want;
    } cases[] = {
        {"M0 0 Z 5", outline({move({0, 0}), close()})},
        {"M0 0 #", outline({move({0, 0})})},
        {"M0 0 # L1 1", outline({move({0, 0}), line({1, 1})})},
        {"M0 0 L5 # 7", outline({move({0, 0}), line({5, 0}), line({7, 0})})},
        {"M0 0 Lé", outline({move({0, 0}), line({0, 0})})},
        {"M0 0 \xff\xfe L2 2", outline({move({0, 0}), line({2, 2})})},
    };
    for (const auto& c : cases) EXPECT_EQ(parseSVGPath(c.text), c.want) << c.text;
}

// Any text ends, and every element the reader makes stands for at least one
// character it passed.
TEST(SvgPathReader, EveryRandomTextEnds) {
    const std::string alphabet = "MmLlHhVvCcSsQqTtZzAa0123456789.,-+eE \t\n#%x";
    std::mt19937 random(20260417);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 48);
        for (int i = 0; i < length; ++i) {
            if (random() % 8 == 0) {
                text += static_cast<char>(random() % 256);  // also bytes that are no UTF-8
            } else {
                text += alphabet[random() % alphabet.size()];
            }
        }
        const Outline result = parseSVGPath(text);
        EXPECT_LE(result.elements.size(), text.size()) << text;
    }
}

}  // namespace
}  // namespace svgPathReaderTest
}  // namespace vantry
