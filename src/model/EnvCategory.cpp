#include "model/EnvCategory.h"
#include "base/Text.h"

#include "platform/AtomicFile.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace vantry {
namespace {

const std::set<std::string_view>& shellNames() {
    static const std::set<std::string_view> names{
        "SHELL",         "TERM",             "TERM_PROGRAM",        "TERM_PROGRAM_VERSION", "TERM_SESSION_ID",
        "COLORTERM",     "COLORFGBG",        "PWD",                 "OLDPWD",               "USER",
        "LOGNAME",       "HOME",             "TMPDIR",              "PAGER",                "ITERM_PROFILE",
        "ITERM_SESSION_ID", "LC_TERMINAL",   "LC_TERMINAL_VERSION", "COMMAND_MODE",         "SHLVL",
        "ZSH",           "__CFBundleIdentifier", "SECURITYSESSIONID", "XPC_SERVICE_NAME",   "XPC_FLAGS",
    };
    return names;
}

const std::set<std::string_view>& toolchainNames() {
    static const std::set<std::string_view> names{
        "EDITOR",       "VISUAL",        "GIT_EDITOR", "NVM_DIR",     "PYENV_ROOT",  "RBENV_ROOT",
        "GOPATH",       "GOROOT",        "CARGO_HOME", "RUSTUP_HOME", "JAVA_HOME",   "VIRTUAL_ENV",
        "CONDA_PREFIX", "SSH_AUTH_SOCK", "GPG_TTY",    "DOCKER_HOST", "COREPACK_ENABLE_AUTO_PIN",
    };
    return names;
}

const std::map<std::string_view, std::string_view>& explanationTable() {
    static const std::map<std::string_view, std::string_view> table{
        {"PATH", "Directories searched for commands you type."},
        {"HOME", "Your home directory."},
        {"SHELL", "Your login shell."},
        {"USER", "Your username."},
        {"PWD", "The current working directory."},
        {"TERM", "Terminal type — how programs draw colors and cursors."},
        {"TERM_PROGRAM", "Which terminal app is running this shell."},
        {"EDITOR", "Default editor for git, crontab, etc."},
        {"VISUAL", "Preferred full-screen editor."},
        {"PAGER", "Program used to page long output (less/more)."},
        {"LANG", "Default locale — language, region, and text encoding."},
        {"LC_ALL", "Overrides every locale setting at once."},
        {"LC_CTYPE", "Character-encoding locale (UTF-8, etc.)."},
        {"COLORTERM", "Signals truecolor (24-bit) support to programs."},
        {"COLORFGBG", "Terminal foreground/background colors (light vs dark hint)."},
        {"HOMEBREW_PREFIX", "Where Homebrew is installed."},
        {"HOMEBREW_CELLAR", "Where Homebrew keeps installed formula versions."},
        {"HOMEBREW_REPOSITORY", "Homebrew's own git checkout."},
        {"INFOPATH", "Search path for `info` documentation."},
        {"MANPATH", "Search path for `man` pages."},
        {"FPATH", "Where zsh looks for autoloadable functions & completions."},
        {"NVM_DIR", "Where nvm keeps your installed Node versions."},
        {"PYENV_ROOT", "Where pyenv keeps your installed Python versions."},
        {"RBENV_ROOT", "Where rbenv keeps your installed Ruby versions."},
        {"GOPATH", "Your Go workspace (modules, binaries)."},
        {"GOROOT", "The Go installation."},
        {"CARGO_HOME", "Rust's cargo home (registry cache, installed tools)."},
        {"JAVA_HOME", "The JDK used by Java tools."},
        {"VIRTUAL_ENV", "The active Python virtual environment."},
        {"CONDA_PREFIX", "The active conda environment."},
        {"SSH_AUTH_SOCK", "Socket your SSH agent listens on (for key auth)."},
        {"GPG_TTY", "Terminal GnuPG uses for passphrase prompts."},
        {"TMPDIR", "Per-user temporary directory."},
        {"COMMAND_MODE", "BSD vs POSIX behavior for some system tools."},
        {"CLAUDECODE", "Set when you're inside a Claude Code session."},
        {"CLAUDE_CODE_ENTRYPOINT", "How this Claude Code session was launched."},
        {"CLAUDE_CODE_SESSION_ID", "Unique id for this Claude Code session."},
        {"AI_AGENT", "Identifies the AI agent driving this shell."},
        {"GIT_EDITOR", "Editor git opens for commit messages & rebases."},
    };
    return table;
}

std::string upperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool isValidUTF8(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status) || text.empty();
}

}  // namespace

// Letters and numbers in the Unicode sense, and "_"; a combining mark may
// follow one of them (it belongs to the same character).
bool isShellVariableName(std::string_view name) {
    if (name.empty()) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    int32_t length = static_cast<int32_t>(name.size());
    int32_t offset = 0;
    bool first = true;
    while (offset < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
        uint32_t mask = U_GET_GC_MASK(c);
        bool ok = c == '_' || (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0 || (!first && (mask & U_GC_M_MASK) != 0);
        if (!ok) return false;
        first = false;
    }
    return true;
}

bool looksLikePath(std::string_view name, std::string_view value) {
    bool hasSlash = value.find('/') != std::string_view::npos;
    if (name == "PATH" || name.ends_with("PATH") || name == "FPATH") return hasSlash;
    if (value.find(':') == std::string_view::npos || !hasSlash) return false;
    int pieces = 0;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(':', start);
        if (end == std::string_view::npos) end = value.size();
        if (end > start) ++pieces;
        start = end + 1;
    }
    return pieces > 2;
}

EnvCategory classifyEnvVariable(std::string_view name, std::string_view value) {
    if (isSecretVariable(name, value)) return EnvCategory::secret;
    const std::string upper = upperCased(name);
    if (upper.starts_with("CLAUDE") || upper == "AI_AGENT" || upper == "ANTHROPIC_API_KEY" ||
        upper.starts_with("ENABLE_LSP"))
        return EnvCategory::ai;
    if (upper.starts_with("HOMEBREW_")) return EnvCategory::homebrew;
    if (upper.starts_with("LC_") || upper == "LANG" || upper == "LANGUAGE" || upper == "TZ") return EnvCategory::locale;
    if (shellNames().contains(name)) return EnvCategory::shell;
    if (toolchainNames().contains(name)) return EnvCategory::toolchain;
    if (looksLikePath(name, value)) return EnvCategory::path;
    return EnvCategory::other;
}

std::optional<std::string> envExplanation(std::string_view name) {
    const auto& table = explanationTable();
    if (auto found = table.find(name); found != table.end()) return std::string(found->second);
    if (name.starts_with("LC_")) return "A locale category (formatting, sorting, messages).";
    if (name.starts_with("HOMEBREW_")) return "A Homebrew setting.";
    if (name.starts_with("CLAUDE")) return "A Claude Code / Anthropic setting.";
    return std::nullopt;
}

std::vector<std::string> shellStartupFiles(const std::string& home) {
    static constexpr std::array<const char*, 6> names{".zshenv", ".zprofile", ".zshrc",
                                                      ".bash_profile", ".bashrc", ".profile"};
    std::string folder = home;
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::vector<std::string> files;
    for (const char* name : names) files.push_back(folder + name);
    return files;
}

std::map<std::string, EnvOrigin> exportOrigins(const std::string& home) {
    std::map<std::string, EnvOrigin> origins;
    for (const auto& file : shellStartupFiles(home)) {
        auto contents = readWholeFile(file);
        if (!contents || !isValidUTF8(*contents)) continue;
        const std::string& text = *contents;

        long lineNumber = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++lineNumber;
            std::string_view line = trimmedView(std::string_view(text).substr(start, end - start), " \t");
            start = end + 1;

            if (line.starts_with("#")) continue;
            if (line.starts_with("export ")) line = trimmedView(line.substr(7), " \t");
            std::size_t equals = line.find('=');
            if (equals == std::string_view::npos || equals == 0) continue;
            std::string_view name = line.substr(0, equals);
            if (!isShellVariableName(name)) continue;
            origins.insert_or_assign(std::string(name), EnvOrigin{file, lineNumber});
        }
    }
    return origins;
}

}  // namespace vantry
