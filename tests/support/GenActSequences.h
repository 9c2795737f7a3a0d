#pragma once

#include <rapidcheck.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Sequences of acts a user makes across pages: a small alphabet, a bounded
// length. A state that survives any such sequence (no crash, the same
// reading on every surface, nothing done twice) is what these drive.
namespace vantry::test {

// One act on one page; when the act before was on another page, going to
// this one comes with it.
struct PageAct {
    std::string page;
    std::string act;

    friend bool operator==(const PageAct&, const PageAct&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PageAct& act) { return out << act.page << ": " << act.act; }
};

// The acts each page offers, page by page.
using ActAlphabet = std::vector<std::pair<std::string, std::vector<std::string>>>;

// 0..maxLength acts of any type from the alphabet.
template <typename Act>
rc::Gen<std::vector<Act>> genActs(std::vector<Act> alphabet, int maxLength = 12) {
    return rc::gen::exec([alphabet, maxLength] {
        std::vector<Act> acts;
        if (alphabet.empty()) return acts;
        int length = *rc::gen::inRange(0, maxLength + 1);
        for (int index = 0; index < length; ++index) acts.push_back(*rc::gen::elementOf(alphabet));
        return acts;
    });
}

// 0..maxLength acts across the alphabet's pages (pages without acts are
// never visited); the next act stays on the same page about two times in three.
inline rc::Gen<std::vector<PageAct>> genActSequence(ActAlphabet alphabet, int maxLength = 12) {
    return rc::gen::exec([alphabet, maxLength] {
        std::vector<std::size_t> pages;
        for (std::size_t index = 0; index < alphabet.size(); ++index) {
            if (!alphabet[index].second.empty()) pages.push_back(index);
        }
        std::vector<PageAct> acts;
        if (pages.empty()) return acts;
        int length = *rc::gen::inRange(0, maxLength + 1);
        std::size_t page = *rc::gen::elementOf(pages);
        for (int index = 0; index < length; ++index) {
            if (index > 0 && *rc::gen::weightedElement<bool>({{2, false}, {1, true}})) page = *rc::gen::elementOf(pages);
            acts.push_back({alphabet[page].first, *rc::gen::elementOf(alphabet[page].second)});
        }
        return acts;
    });
}

}  // namespace vantry::test
