/*
 * Checks that UseUtf8CharacterType leaves the process with a UTF-8 character set and changes only
 * the environment variable that stood in the way. Each case runs in a forked child with its own
 * environment. The child sends its findings through a pipe as five lines of text, which the parent
 * turns into an Outcome and compares. The cases need a system that has the C.UTF-8 locale.
 */
#include "core/character_type.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace zolvena {
namespace {

struct Outcome {
    bool switched = false;
    std::string codeset;
    std::string lcAll;
    std::string lcCtype;
    std::string lang;
};

// A placeholder keeps a missing variable apart from one set to an empty string.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

// Runs the switch in a child with exactly `environment`: it changes the
// process's locale and environment, which the other tests must not see.
Outcome RunWith(const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        clearenv();
        // putenv keeps the pointer it is given instead of copying the text, so the strings must
        // live on; here they last until the child exits.
        for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        const bool switched = UseUtf8CharacterType();
        // The order of the lines must match the fields of Outcome, which the parent fills by
        // position.
        const std::string report = std::string(switched ? "1" : "0") + "\n" + nl_langinfo(CODESET) + "\n" +
                                   Variable("LC_ALL") + "\n" + Variable("LC_CTYPE") + "\n" + Variable("LANG") + "\n";
        const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        // Leaves without running exit handlers or flushing buffers inherited from the parent,
        // which could otherwise print test output twice.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // The parent has to close its own writing end, or the read loop below would never see the end
    // of the data.
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> lines;
    // Every line ends with a newline, the last one too, so splitting at newlines gives exactly
    // five parts.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (lines.size() != 5) {
        ADD_FAILURE() << "the child reported: " << text;
        return {};
    }
    return {lines[0] == "1", lines[1], lines[2], lines[3], lines[4]};
}

struct Case {
    const char* name;
    std::vector<std::string> environment;
    bool switched;
    const char* lcAll;
    const char* lcCtype;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CharacterType : public ::testing::TestWithParam<Case> {};

TEST_P(CharacterType, EndsUtf8AndTouchesOnlyWhatDecided) {
    const Case& c = GetParam();
    const Outcome outcome = RunWith(c.environment);
    EXPECT_EQ(outcome.codeset, "UTF-8");
    EXPECT_EQ(outcome.switched, c.switched);
    EXPECT_EQ(outcome.lcAll, c.lcAll);
    EXPECT_EQ(outcome.lcCtype, c.lcCtype);
}

// LC_ALL overrides LC_CTYPE, which overrides LANG. So when LC_ALL=POSIX decides, that variable
// itself has to change, although LC_CTYPE already names UTF-8; when only LANG is unsuitable,
// setting LC_CTYPE is enough. Where UTF-8 is already in force, nothing is touched.
INSTANTIATE_TEST_SUITE_P(
    Environments, CharacterType,
    ::testing::Values(
        Case{"empty", {}, true, "(unset)", "C.UTF-8"},
        Case{"posix_lang", {"LANG=C"}, true, "(unset)", "C.UTF-8"},
        Case{"lc_all_decides", {"LC_ALL=POSIX", "LC_CTYPE=C.UTF-8"}, true, "C.UTF-8", "C.UTF-8"},
        Case{"a_locale_this_machine_lacks", {"LANG=xx_YY.UTF-8"}, true, "(unset)", "C.UTF-8"},
        Case{"utf8_lang_kept", {"LANG=C.UTF-8"}, false, "(unset)", "(unset)"},
        Case{"utf8_lc_all_kept", {"LC_ALL=C.UTF-8", "LANG=C"}, false, "C.UTF-8", "(unset)"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolvena
