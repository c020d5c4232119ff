/*
 * Runs the blackjack command in-process, with string streams in place of the terminal, and checks
 * its status and both outputs. Refused input is driven by a table of arguments and expected
 * message fragments. Accepted input is compared with what the engine's own AnalyseDecision and
 * AnalyseGame return for the same cards, so these tests check parsing and printing, not the odds
 * themselves. Text output is picked apart with regular expressions, JSON through NumbersAfter,
 * which makes the exact spacing of both part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "odds/cli/blackjack_command.h"
#include "odds/blackjack_decision.h"
#include "odds/blackjack_game.h"

namespace zolvena::odds {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome Command(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunBlackJackCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Passes a shoe of the test's own, so that a whole game can be worked out on few cards.
Outcome Command(const std::vector<std::string>& args, const Counts& shoe) {
    std::ostringstream out, err;
    const int status = RunBlackJackCommand(args, out, err, shoe);
    return {status, out.str(), err.str()};
}

// Builds a comma-separated card list: "7" three times gives "7,7,7", with no comma at either end,
// since an empty item would be refused as an unknown card.
std::string Repeat(const std::string& card, int times) {
    std::string list;
    for (int i = 0; i < times; ++i) list += (i ? "," : "") + card;
    return list;
}

// The numbers after `"key": ` in a JSON text, in order.
std::vector<double> NumbersAfter(const std::string& json, const std::string& key) {
    std::vector<double> numbers;
    // The key must be quoted in full and followed by one colon, one space and a bare number. A key
    // whose value is a string or an object is skipped, so "17" finds a dealer chance but not a
    // chart row of letters. The key goes into the pattern unescaped and must hold no special
    // characters.
    const std::regex pattern("\"" + key + "\": (-?[0-9][0-9.eE+-]*)");
    for (std::sregex_iterator it(json.begin(), json.end(), pattern), end; it != end; ++it)
        numbers.push_back(std::stod((*it)[1].str()));
    return numbers;
}

// One refused command line; `says` is a fragment the message must contain, not the whole message.
struct BadInput {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class RefusedInput : public ::testing::TestWithParam<BadInput> {};

// Searching backwards from position 0 can match only at the very start, so the message has to
// begin with the command's name. The single newline keeps it to one line.
TEST_P(RefusedInput, OneLineOnErrAndStatus2) {
    const BadInput& c = GetParam();
    const Outcome run = Command(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("zolvena-odds blackjack: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
}

// The counting cases add up all three options: 7 as dealer, 7,7 as player and 18 seen make 21
// sevens, and K, T and 79 seen make 81 tens. In the case of six, Ts and 94 are the same card: one
// with the dealer, two with the player, three seen. Twenty twos named by code plus the dealer's
// plain 2 make 21. The names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cli, RefusedInput,
    ::testing::Values(
        BadInput{"unknown_card", {"--dealer", "X", "--player", "T,6"}, "unknown card \"X\""},
        BadInput{"suit_five_code", {"--dealer", "T", "--player", "T,15"}, "unknown card \"15\""},
        BadInput{"rank_fourteen_code", {"--dealer", "T", "--player", "T,141"}, "unknown card \"141\""},
        BadInput{"unknown_suit_letter", {"--dealer", "T", "--player", "Tx,6"}, "unknown card \"Tx\""},
        BadInput{"empty_card_in_a_list", {"--dealer", "T", "--player", "T,,6"}, "unknown card \"\""},
        BadInput{"one_player_card", {"--dealer", "T", "--player", "T"}, "at least two cards"},
        BadInput{"two_dealer_cards", {"--dealer", "T,5", "--player", "T,6"}, "--dealer takes one card"},
        BadInput{"a_code_six_times",
                 {"--dealer", "94", "--player", "94,94", "--seen", "Ts,Ts,94"},
                 "named 6 times"},
        BadInput{"twenty_one_sevens_by_rank",
                 {"--dealer", "7", "--player", "7,7", "--seen", Repeat("7", 18)},
                 "21 cards of value 7"},
        BadInput{"a_rank_on_top_of_all_its_codes",
                 {"--dealer", "2", "--player", "T,6", "--seen",
                  Repeat("2c", 5) + "," + Repeat("2d", 5) + "," + Repeat("2h", 5) + "," + Repeat("2s", 5)},
                 "21 cards of value 2"},
        BadInput{"eighty_one_tens",
                 {"--dealer", "K", "--player", "T,6", "--seen", Repeat("T", 79)},
                 "81 ten-valued"},
        BadInput{"a_black_jack", {"--dealer", "5", "--player", "A,K"}, "black jack"},
        BadInput{"over_21", {"--dealer", "5", "--player", "T,6,8"}, "over 21"},
        BadInput{"a_hit_to_21", {"--dealer", "5", "--player", "5,6,T"}, "21"},
        BadInput{
            "unknown_option", {"--dealer", "5", "--player", "T,6", "--fast"}, "unknown option \"--fast\""},
        BadInput{"a_flag_with_a_value", {"--game", "--json=yes"}, "unknown option \"--json=yes\""},
        BadInput{"a_missing_value", {"--player", "T,6", "--dealer"}, "--dealer needs a value"},
        BadInput{"a_dealer_twice",
                 {"--dealer", "5", "--dealer", "6", "--player", "T,6"},
                 "--dealer is given twice"},
        BadInput{"no_dealer", {"--player", "T,6"}, "--dealer is missing"},
        BadInput{"cards_with_the_game", {"--game", "--dealer", "5"}, "--game takes no cards"},
        BadInput{"nothing_at_all", {}, "--help"}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes, rank and suit, and rank alone name the same cards.
TEST(CliCards, EveryNotationGivesTheSameDecision) {
    const Outcome base = Command({"--dealer", "T", "--player", "T,6", "--seen", "A,2,9"});
    ASSERT_EQ(base.status, 0) << base.err;
    // In a numeric code the last digit is the suit and the digits before it the rank, counted from
    // 1 for a two: 51 is a 6, 91 a ten, 131 an ace. Face cards count as tens, letter case does not
    // matter, and options may come in either form and in another order.
    const std::vector<std::vector<std::string>> same{
        {"--dealer", "94", "--player", "91,51", "--seen", "131,11,81"},
        {"--dealer", "Ks", "--player", "jd,6H", "--seen", "As,2c,9h"},
        {"--dealer", "10", "--player", "Q,6", "--seen", "Ah,2,9"},
        {"--dealer=10s", "--player=10c,6d", "--seen=A,2d,9"},
        {"--seen", "A,2,9", "--player", "T,6", "--dealer", "T"},
    };
    for (const auto& args : same) {
        const Outcome run = Command(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // The whole output is compared, so it may not repeat the notation the cards were typed in.
        EXPECT_EQ(run.out, base.out) << args[1];
    }
}

TEST(CliDecision, TextListsEveryActionWithItsValueAndMarksTheBest) {
    const Outcome run = Command({"--dealer", "T", "--player", "T,6"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Decision d = AnalyseDecision(10, {10, 6}, {});
    for (const ActionValue& a : d.actions) {
        // The %+ format puts a sign first in every value, and the backslash in the pattern below
        // escapes exactly that sign. Without it a plus would be read as a repetition.
        char value[40];
        std::snprintf(value, sizeof value, "%+.12f", a.value);
        const std::regex line(std::string("\n  ") + ActionName(a.action) + " +\\" + value + "( +best)?\n");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, line)) << ActionName(a.action) << " " << value << "\n"
                                                         << run.out;
        // The optional group matches only on a line marked best, so the mark must be on the best
        // action and missing from the others.
        EXPECT_EQ(m[1].matched, a.action == d.best) << ActionName(a.action);
    }
    // The full shoe has 260 cards; the dealer's one and the player's two leave 257.
    EXPECT_NE(run.out.find("257 cards unseen"), std::string::npos) << run.out;
}

TEST(CliDecision, JsonCarriesTheExactValues) {
    const Outcome run = Command({"--dealer", "A", "--player", "3,4,2", "--seen", "T,T,5", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    Counts seen{};
    // Counts are indexed by value less one: [9] holds the two tens and [4] the five.
    seen[9] = 2;
    seen[4] = 1;
    const Decision d = AnalyseDecision(1, {3, 4, 2}, seen);
    const std::vector<double> evs = NumbersAfter(run.out, "ev");
    ASSERT_EQ(evs.size(), 2u) << "a later decision offers stand and hit only\n" << run.out;
    // Compared without a tolerance: the JSON has to print enough digits for the double to read
    // back unchanged.
    EXPECT_EQ(evs[0], d.actions[0].value);
    EXPECT_EQ(evs[1], d.actions[1].value);
    EXPECT_NE(run.out.find("\"best\": \"" + std::string(ActionName(d.best)) + "\""), std::string::npos);
    EXPECT_NE(run.out.find("\"first_decision\": false"), std::string::npos);
    // 260 less one dealer card, three player cards and three seen cards.
    EXPECT_NE(run.out.find("\"unseen_cards\": 253"), std::string::npos);
    EXPECT_NE(run.out.find("\"total\": 9"), std::string::npos);
    double sum = 0;
    // These keys are the dealer's seven possible results, so their chances must add up to one.
    for (const char* key : {"17", "18", "19", "20", "21", "blackjack", "bust"}) {
        const std::vector<double> p = NumbersAfter(run.out, key);
        ASSERT_EQ(p.size(), 1u) << key;
        sum += p[0];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // A cheap check that the JSON objects are closed, without a parser.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '{'),
              std::count(run.out.begin(), run.out.end(), '}'));
}

TEST(CliHelp, PrintsUsage) {
    const Outcome run = Command({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--dealer CARD --player CARD,CARD"), std::string::npos);
    EXPECT_NE(run.out.find("--game"), std::string::npos);
}

// The whole game, once as text and once as JSON, off a shoe of two of each
// value and four tens, where every first hand still comes up: the same
// figures as the engine's, and a chart with a row for every total dealt.
TEST(CliGame, FiguresAndChart) {
    const Counts shoe{2, 2, 2, 2, 2, 2, 2, 2, 2, 4};
    const GameOdds odds = AnalyseGame(shoe);
    const Outcome json = Command({"--game", "--json"}, shoe);
    ASSERT_EQ(json.status, 0) << json.err;
    // Comparing with a one-element list also checks that the key appears exactly once. The shoe
    // has nine values of two cards and four tens: 22.
    EXPECT_EQ(NumbersAfter(json.out, "shoe_cards"), std::vector<double>{22});
    EXPECT_EQ(NumbersAfter(json.out, "composition_dependent"),
              std::vector<double>{odds.compositionDependent});
    EXPECT_EQ(NumbersAfter(json.out, "total_dependent"), std::vector<double>{odds.totalDependent});
    EXPECT_EQ(NumbersAfter(json.out, "hit_below_17"), std::vector<double>{odds.hitBelow17});
    // Hard 16 against a ten, first decision: the ninth letter of its row.
    std::smatch m;
    // The [^}]* cannot cross a closing brace, which keeps the match inside the hard rows of the
    // first decision and away from the soft ones.
    ASSERT_TRUE(std::regex_search(
        json.out, m, std::regex("\"first\": \\{\\s*\"hard\": \\{[^}]*\"16\": \"([SHDR-]{10})\"")))
        << json.out;
    // The row runs from a dealer's 2 to the ace, so the ten stands at index 8.
    EXPECT_EQ(m[1].str()[8], ActionLetter(odds.chart.Get(Phase::First, false, 16, 10)));

    const Outcome text = Command({"--game"}, shoe);
    ASSERT_EQ(text.status, 0) << text.err;
    char figure[40];
    std::snprintf(figure, sizeof figure, "%+.12f", odds.totalDependent);
    EXPECT_NE(text.out.find(figure), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("22-card shoe"), std::string::npos) << text.out;
    // First decisions: hard 4 to 20 and soft 12 to 20, all of them dealt.
    const std::size_t first = text.out.find("First decision");
    // This heading ends the first part of the chart, and its position later tells which phase a
    // row belongs to.
    const std::size_t later = text.out.find("Later decisions");
    ASSERT_NE(later, std::string::npos);
    const std::string firstPart = text.out.substr(first, later - first);
    // The heading, the dealer's cards, the rows and the blank line after them.
    EXPECT_EQ(std::count(firstPart.begin(), firstPart.end(), '\n'), 2 + 17 + 9 + 1) << firstPart;
    // The pattern takes the newline before a row but not the one after it. That one is left to
    // open the next match; otherwise every other row would be passed over.
    const std::regex row("\n(hard|soft) +([0-9]+) ((?: [SHDR-]){10})");
    for (std::sregex_iterator it(text.out.begin(), text.out.end(), row), end; it != end; ++it) {
        const Phase phase = it->position() < static_cast<long>(later) ? Phase::First : Phase::Later;
        const bool soft = (*it)[1] == "soft";
        const int total = std::stoi((*it)[2]);
        const std::string letters = (*it)[3];
        for (int column = 0; column < kValueCount; ++column) {
            // Columns 0 to 8 are the dealer's 2 to 10, and the ace comes last although its value
            // is the lowest.
            const int up = column == kValueCount - 1 ? kAceValue : column + 2;
            // A hand the shoe can never bring up has no letter, only a dash.
            const char expected = odds.chart.Reached(phase, soft, total, up)
                                      ? ActionLetter(odds.chart.Get(phase, soft, total, up))
                                      : '-';
            // Each column is a space and a letter, so the letter of column 3 is at index 7.
            EXPECT_EQ(letters[2 * column + 1], expected) << (*it)[0] << " column " << column;
        }
    }
}

}  // namespace
}  // namespace zolvena::odds
