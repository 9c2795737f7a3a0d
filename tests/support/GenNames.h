#pragma once

#include <rapidcheck.h>

#include <string>
#include <vector>

// Names of processes, programs and devices as they are spelled on a
// machine: mostly lower case ("cc1plus", "t3burner", "apt-get"), some with
// capitals inside ("iTerm2", "gThumb"), some beginning with a digit, a mark
// or a letter whose capital is not one letter ("ß", "ǆ") or depends on the
// language ("i" in Turkish), some of two words ("mx keys").
namespace vantry::test {

inline rc::Gen<std::string> genProgramName() {
    return rc::gen::exec([] {
        static const std::vector<std::string> heads{"c", "t", "a", "g", "i", "x", "n", "k", "z", "p",
                                                    "\u00e9", "\u00f1", "\u00df", "\u01c6", "\u03c3", "\u0436",
                                                    "\u0131", "7", "_", "."};
        static const std::vector<std::string> tails{"c1plus", "3burner", "pt-get", "Thumb", "Term2", "org", "ode.js",
                                                    "++", "wm", "sh", "-helper", "d", "ip", "lan", "ur", "\u00e9", ""};
        std::string name = *rc::gen::elementOf(heads);
        const int syllables = *rc::gen::inRange(0, 3);
        for (int syllable = 0; syllable < syllables; ++syllable) name += *rc::gen::elementOf(tails);
        if (*rc::gen::inRange(0, 6) == 0) name += " " + *rc::gen::elementOf(std::vector<std::string>{"keys", "mouse", "2"});
        return name;
    });
}

}  // namespace vantry::test
