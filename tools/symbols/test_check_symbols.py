#!/usr/bin/env python3
"""Tests of check_symbols.py: small trees where a symbol name reaches a symbol
in each way the code hands one over (and literals that are no symbol's),
and a name planted in a copy of the real src/."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
import check_symbols  # noqa: E402

TABLE = """\
namespace {
constexpr std::string_view kOwn[] = {};
constexpr SymbolEntry kTable[] = {
    {"folder", kOwn},
    {"trash", kOwn},
};
}
"""

KIT = """\
struct SymbolEntry { std::string_view symbol; std::span<const std::string_view> iconNames; };
class IconTile : public QWidget {
public:
    IconTile(std::string symbol, const Color& tint, const Color& bg, qreal size, QWidget* parent = nullptr);
};
struct Source {
    static Source symbol(std::string name, TileTint tint);
    static Source path(std::string path);
};
struct RowAction { std::string id; QString title; std::string symbol; };
class RowActions { public: explicit RowActions(std::vector<RowAction> actions); };
struct Probe { std::string_view id; std::string_view name; std::string_view symbol; };
struct Entry { std::string id; std::string icon; std::string name; };
struct Bag { std::vector<RowAction> rows; std::string title; };
"""

# (what the case is, the code of one file, the names the check must report)
CASES = [
    ("an argument in a symbol parameter's place",
     'void f() { new IconTile("hexagon", a, b, 28); new IconTile("folder", a, b, 28); }', ["hexagon"]),
    ("either side of a choice, and a string type around it",
     'void f(bool on) { new IconTile(on ? "drop" : "trash", a, b, 2); new IconTile(std::string("mug"), a, b, 2); }',
     ["drop", "mug"]),
    ("a literal handed to another call is that call's",
     'void f() { new IconTile(text(frame, "symbol"), a, b, 2); new IconTile(tr("Hello"), a, b, 2); }', []),
    ("a function named for a symbol takes one in its first text",
     'void f() { auto s = Source::symbol("diamond", TileTint::grey); auto p = Source::path("not.a.symbol"); }',
     ["diamond"]),
    ("a table of structs with a symbol member",
     'inline constexpr std::array<Probe, 2> kProbes{{\n {"node", "Node", "hexagon"},\n {"perl", "Perl", "text.alignleft"},\n}};',
     ["hexagon", "text.alignleft"]),
    ("a C array of them and a single one",
     'static const Probe kAll[] = {{"a", "A", "goforward"}}; Probe one{"b", "B", "takeoutbag"};',
     ["goforward", "takeoutbag"]),
    ("a designated member",
     'Probe p{.id = "a", .name = "A", .symbol = "cube.box"};', ["cube.box"]),
    ("the list a function returns",
     'std::vector<Probe> Catalog::all() {\n    return {\n        {"a", "A", "iphone.gen3"},\n        {"b", "B", "folder"},\n    };\n}',
     ["iphone.gen3"]),
    ("a list handed to a parameter of the struct's type",
     'void f() { new RowActions({{"reveal", tr("Show"), "folder"}, {"quit", tr("Quit"), "xmark.octagon"}}); }',
     ["xmark.octagon"]),
    ("pushed onto a member of the struct's type",
     'void f(Bag& bag) { bag.rows.push_back({"copy", tr("Copy"), "square.on.square"}); bag.title = "plain.title"; }',
     ["square.on.square"]),
    ("assigned to a member or variable named for it",
     'void f(Toast& t) { t.symbol = "play.circle"; const char* kSealSymbol = "checkmark.seal"; t.id = "com.example.id"; }',
     ["checkmark.seal", "play.circle"]),
    ("an icon member, but not a QIcon assigned from the theme",
     'void f(Entry& e) { e.icon = "trash.slash"; QIcon icon; icon = QIcon::fromTheme(QStringLiteral("unknown")); }',
     ["trash.slash"]),
    ("returned by a function named for it",
     'std::string symbolName(Scope s) {\n    switch (s) {\n        case Scope::a: return "eye.slash.fill";\n        case Scope::b: return "trash";\n    }\n    return {};\n}\n'
     'std::string iconThemeName(Scope s) { return "user-trash-full"; }\nstd::string title(Scope s) { return "plain"; }',
     ["eye.slash.fill"]),
    ("a named lambda with a symbol parameter",
     'void f() {\n    auto add = [&](const QString& title, const char* symbol, QColor ink) { use(symbol); };\n'
     '    add(tr("Resume"), "play.fill", ink);\n    add(tr("Quit"), "folder", ink);\n}', ["play.fill"]),
    ("a std::function's symbol parameter",
     'struct Hooks { std::function<void(const std::string& text, Style style, const std::string& icon)> showToast; };\n'
     'void f(Hooks& h) { h.showToast("Saved.", Style::info, "envelope"); }', ["envelope"]),
    ("a constant handed to a symbol's place",
     'constexpr const char* kUpdated = "arrow.down.circle";\nvoid f() { new IconTile(kUpdated, a, b, 2); }',
     ["arrow.down.circle"]),
    ("a comparison and a template argument are no value",
     'void f(int n, const Probe& p) { bool same = p.symbol == "folder"; g(n < 1 ? "a" : "b", n); }', []),
]


def run_tree(files):
    with tempfile.TemporaryDirectory() as root:
        for relative, text in files.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
        return check_symbols.missing(root)


class SmallTrees(unittest.TestCase):
    def test_each_way_a_symbol_is_handed_over(self):
        for what, code, expected in CASES:
            with self.subTest(what):
                found = run_tree({"ui/SymbolTable.cpp": TABLE, "ui/views/Kit.h": KIT, "feature/Page.cpp": code})
                self.assertEqual(sorted(name for _, _, name in found), sorted(expected))
                self.assertTrue(all(relative == os.path.join("feature", "Page.cpp") for relative, _, _ in found))

    def test_a_report_names_the_file_and_line(self):
        found = run_tree({"ui/SymbolTable.cpp": TABLE, "ui/views/Kit.h": KIT,
                          "feature/Page.cpp": 'void f() {\n\n    new IconTile("hexagon", a, b, 28);\n}'})
        self.assertEqual(found, [(os.path.join("feature", "Page.cpp"), 3, "hexagon")])

    def test_the_exit_status_and_the_words(self):
        with tempfile.TemporaryDirectory() as root:
            for relative, text in {"ui/SymbolTable.cpp": TABLE, "ui/views/Kit.h": KIT,
                                   "feature/Page.cpp": 'void f() { new IconTile("hexagon", a, b, 28); }'}.items():
                os.makedirs(os.path.dirname(os.path.join(root, relative)), exist_ok=True)
                with open(os.path.join(root, relative), "w", encoding="utf-8") as handle:
                    handle.write(text)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_symbols.main(["--src", root])
            self.assertEqual(status, 1)
            self.assertIn('src/feature/Page.cpp:1: the symbol "hexagon" is not in the symbol table', out.getvalue())


class TheRealTree(unittest.TestCase):
    SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", "src"))

    def test_the_tree_asks_only_for_names_the_table_holds(self):
        self.assertEqual(check_symbols.missing(self.SOURCE), [])

    def test_a_name_planted_in_a_copy_of_the_tree_is_found(self):
        with tempfile.TemporaryDirectory() as root:
            copy = os.path.join(root, "src")
            shutil.copytree(self.SOURCE, copy)
            path = os.path.join(copy, "apps", "RuntimeInventory.h")
            with open(path, encoding="utf-8") as handle:
                text = handle.read()
            self.assertIn('"hexagon"', text)
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text.replace('"hexagon"', '"heptagon.planted"'))
            found = check_symbols.missing(copy)
            self.assertEqual([(f, name) for f, _, name in found],
                             [(os.path.join("apps", "RuntimeInventory.h"), "heptagon.planted")])


if __name__ == "__main__":
    unittest.main()
