/*
 * Runs the odds tool's poker command and checks its exit status, its two output streams and the
 * figures in them. Most tests call the tool inside the process with string streams, then compare
 * its text or JSON with the library's own results, with fixed known figures, or with sums worked
 * out again from the printed fractions. Exact fractions carry the main proofs, and decimals are
 * checked as roundings of them. The last test starts the built program through a shell, to see
 * real exit statuses and redirected streams.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "card_text.h"
#include "brute_force.h"
#include "json_reader.h"
#include "odds/cli/odds_tool.h"
#include "odds/poker_game.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"
#include "poker_chart_figures.h"
#include "ratio.h"
#include "temp_folder.h"

namespace zolvena::odds {
namespace {

using zolvena::testing::Json;
using zolvena::testing::JsonReader;
using zolvena::testing::ParseRatio;
using zolvena::testing::Plus;
using zolvena::testing::kChartReturn;
using zolvena::testing::Ratio;
using zolvena::testing::RulesMultiplier;
using zolvena::testing::SameValue;
using zolvena::testing::Text;
using zolvena::testing::U128;

// The status starts at -1, which no test expects, so a run that never set it can't pass for
// success (0) or bad input (2).
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Calls the tool's entry point directly, which is much cheaper than starting a process. The
// streams are plain string streams, so the tool has no terminal to draw on.
ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = RunOddsTool(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Splits on white space as a shell does with unquoted words. An empty text gives an empty list,
// which is how the "no command" case is made.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

struct BadCase {
    const char* what;
    const char* args;
    // Only a fragment, so the wording around it can change without touching the table.
    const char* says;  // a part of the one line on standard error
};

// Each row goes through the same test, which demands status 2 and a single error line. The
// descriptions also become test names, so they must still differ once their punctuation and spaces
// have turned into underscores.
const BadCase kBad[] = {
    {"no command", "", "no command"},
    {"unknown command", "chess", "unknown command 'chess'"},
    {"unknown option before the command", "--fast poker", "unknown option '--fast'"},
    {"poker with nothing", "poker", "five cards or --game"},
    {"four cards", "poker Ts Js Qs Ks", "five cards, 4 were given"},
    {"six cards", "poker Ts Js Qs Ks As 2c", "five cards, 6 were given"},
    {"one card", "poker Ts", "five cards, 1 was given"},
    {"unknown rank", "poker Ts Js Qs Ks 1s", "unknown card '1s'"},
    {"unknown suit", "poker Ts Js Qs Ks Ax", "unknown card 'Ax'"},
    {"code with suit five", "poker Ts Js Qs Ks 15", "unknown card '15'"},
    {"code with suit zero", "poker Ts Js Qs Ks 130", "unknown card '130'"},
    {"code of rank fourteen", "poker Ts Js Qs Ks 141", "unknown card '141'"},
    {"code too long", "poker Ts Js Qs Ks 1234", "unknown card '1234'"},
    {"a card three letters long", "poker Ts Js Qs Ks Ass", "unknown card 'Ass'"},
    {"repeated card", "poker Ts Js Qs Ks Ts", "card Ts is given twice"},
    {"repeated card in other cases", "poker ts Js Qs Ks TS", "card Ts is given twice"},
    {"repeated card as code and letters", "poker 94 Js Qs Ks Ts", "card Ts is given twice"},
    {"unknown option of poker", "poker --fast Ts Js Qs Ks As", "unknown option '--fast'"},
    {"negative number as a card", "poker -5 Js Qs Ks As", "unknown option '-5'"},
    {"threads without the game", "poker --threads 2 Ts Js Qs Ks As", "--threads goes with --game"},
    {"game with cards", "poker --game Ts", "--game takes no cards"},
    {"no thread count", "poker --game --threads", "--threads needs a number"},
    {"zero threads", "poker --game --threads 0", "from 1 to 1024, not '0'"},
    {"too many threads", "poker --game --threads=5000", "not '5000'"},
    {"threads not a number", "poker --game --threads two", "not 'two'"},
    {"threads with a tail", "poker --game --threads 3x", "not '3x'"},
    {"strategy and game at once", "poker --strategy --game", "--strategy and --game"},
    {"every deal without the strategy", "poker --every-deal", "--every-deal goes with --strategy"},
    {"every deal with cards", "poker --strategy --every-deal Ts", "--every-deal takes no cards, but 'Ts'"},
    {"every deal as json", "poker --strategy --every-deal --json", "--every-deal writes text lines"},
    {"strategy threads with cards", "poker --strategy --threads 2 Ts Js Qs Ks As", "not with cards"},
    {"strategy with four cards", "poker --strategy Ts Js Qs Ks", "five cards, 4 were given"},
    {"strategy with a card twice", "poker --strategy Ts Js Qs Ks ts", "card Ts is given twice"},
    {"strategy with an unknown card", "poker --strategy Ts Js Qs Ks Zz", "unknown card 'Zz'"},
    {"strategy with zero threads", "poker --strategy --threads 0", "not '0'"},
};

// The quotes make the empty argument list of the first case visible in a failure message.
void PrintTo(const BadCase& bad, std::ostream* out) { *out << "'" << bad.args << "'"; }

class PokerCommandBadInput : public ::testing::TestWithParam<BadCase> {};

// Bad input must leave standard output empty, so that a caller who pipes the result never takes an
// error for an answer.
TEST_P(PokerCommandBadInput, SaysWhatIsWrongInOneLineAndExitsWithTwo) {
    const ToolRun run = RunTool(Words(GetParam().args));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("zolvena-odds: ")) << run.err;
    // One newline in all, together with the check that the text ends with one, proves that the
    // message is exactly one line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n"));
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << "points to the help: " << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, PokerCommandBadInput, ::testing::ValuesIn(kBad), [](const auto& info) {
    std::string name = info.param.what;
    // GoogleTest takes only letters, digits and underscores in a parameter's name. The cast is
    // needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(PokerCommandHelp, ToolAndCommandTellTheirUse) {
    for (const char* args : {"--help", "-h"}) {
        const ToolRun run = RunTool(Words(args));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("poker"), std::string::npos) << args;
        EXPECT_NE(run.out.find("--json"), std::string::npos) << args;
    }
    // The last form gives only two cards, which alone would be an error; the request for help has
    // to win over the card count.
    for (const char* args : {"poker --help", "poker -h", "poker Ts Js --help"}) {
        const ToolRun run = RunTool(Words(args));
        EXPECT_EQ(run.status, 0) << args;
        EXPECT_EQ(run.err, "");
        for (const char* option : {"--game", "--threads", "--json", "Ts", "94", "--strategy", "--every-deal"})
            EXPECT_NE(run.out.find(option), std::string::npos) << args << " tells of " << option;
    }
}

// The first form uses letters; the others use codes, mixed case, 10 for T, and a mixture. Here 24
// is the three of spades: rank 2, suit 4. The whole output is compared, so it must name the cards
// in one way whatever the input looked like.
TEST(PokerCommandHand, EveryWayOfWritingTheCardsGivesTheSameAnswer) {
    const ToolRun letters = RunTool(Words("poker Ts Js Qs Ks 3s"));
    ASSERT_EQ(letters.status, 0) << letters.err;
    for (const char* other : {"poker 94 104 114 124 24", "poker ts jS QS kS 3S", "poker 10s Js 114 Ks 3s"}) {
        const ToolRun run = RunTool(Words(other));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, letters.out) << other;
    }
}

TEST(PokerCommandHand, TextShowsTheBestHoldFirst) {
    const ToolRun run = RunTool(Words("poker Ts Js Qs Ks 3s"));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::vector<std::string> text;
    for (std::string line; std::getline(lines, line);) text.push_back(line);
    // Guards the fixed index below against a short output.
    ASSERT_GE(text.size(), 6u);
    // Cards keep the order in which they were given; their positions 1 to 5 are what the holds
    // below refer to.
    EXPECT_EQ(text[0], "Cards:  1 Ts (94)  2 Js (104)  3 Qs (114)  4 Ks (124)  5 3s (24)");
    // four to the royal: the ace royal, the nine straight flush, six other
    // spades, six other aces and nines, nine jacks, queens and kings of 47
    const auto first = std::find_if(text.begin(), text.end(), [](const std::string& l) { return l.starts_with("  1  "); });
    ASSERT_NE(first, text.end()) << run.out;
    EXPECT_NE(first->find("1 2 3 4 ."), std::string::npos) << *first;
    EXPECT_NE(first->find("Ts Js Qs Ks .."), std::string::npos) << *first;
    // The pay table over the 47 draws: 250 + 50 + 6 x 5 + 6 x 4 + 9 x 1 = 363, and 363 / 47 =
    // 7.7234042553.
    EXPECT_NE(first->find("7.7234042553"), std::string::npos) << *first;
    EXPECT_NE(first->find("363/47"), std::string::npos) << *first;
    // The line after a hold tells how its draws end. Combinations run from the highest down, and
    // those with no draws are left out: there is no Two Pair here, for example.
    EXPECT_EQ(*(first + 1),
              "     of 47 draws: Royal Flush 1, Straight Flush 1, Flush 6, Straight 6, Jacks or Better 9, Nothing 24");
    // Five cards can be held in 2^5 = 32 ways, and each has one such line. Searching for " draw"
    // without the plural s also finds a hold that has a single draw.
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const std::string& l) { return l.find(" draw") != std::string::npos && l.find(" of ") != std::string::npos; }), 32);
}

// Checks the JSON against a direct call of the analysis and also against itself: counts must add
// up to the draws and probabilities to exactly one.
TEST(PokerCommandHand, JsonHoldsEveryHoldWithItsCounts) {
    const ToolRun run = RunTool(Words("poker Qd 4c Kd 8h Ad --json"));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = JsonReader::Parse(run.out);
    EXPECT_EQ(json["command"].AsString(), "poker");
    EXPECT_EQ(json["mode"].AsString(), "hand");
    EXPECT_EQ(json["unseen"].AsInt(), 47);
    const std::vector<std::string> cards = {"Qd", "4c", "Kd", "8h", "Ad"};
    ASSERT_EQ(json["cards"].AsArray().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(json["cards"][i]["position"].AsInt(), static_cast<long long>(i + 1));
        EXPECT_EQ(json["cards"][i]["card"].AsString(), cards[i]);
    }
    // The king of diamonds: rank 12, suit 2.
    EXPECT_EQ(json["cards"][2]["code"].AsInt(), 122);
    // Nine rows, not ten, because Nothing pays nothing and is not listed; Royal Flush is therefore
    // at index 8.
    ASSERT_EQ(json["pay_table"].AsArray().size(), 9u);
    EXPECT_EQ(json["pay_table"][8]["combination"].AsString(), "Royal Flush");
    EXPECT_EQ(json["pay_table"][8]["multiplier"].AsInt(), 250);

    // The reference for all holds below. It is matched by index, so the command must print the
    // holds in the analysis's own order.
    const PokerHoldAnalysis analysis = AnalysePokerHolds(zolvena::testing::Cards<5>("Qd 4c Kd 8h Ad"));
    const Json::Array& holds = json["holds"].AsArray();
    ASSERT_EQ(holds.size(), 32u);
    // Gathers each hold's positions. Thirty-two different sets at the end mean that every subset
    // of the five positions came up exactly once.
    std::set<std::vector<long long>> positionSets;
    for (std::size_t i = 0; i < holds.size(); ++i) {
        const Json& hold = holds[i];
        const PokerHold& expected = analysis.holds[i];
        SCOPED_TRACE("rank " + std::to_string(i + 1));
        EXPECT_EQ(hold["rank"].AsInt(), static_cast<long long>(i + 1));
        std::vector<long long> positions;
        for (const Json& p : hold["positions"].AsArray()) positions.push_back(p.AsInt());
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        positionSets.insert(positions);
        EXPECT_EQ(hold["held"].AsInt(), static_cast<long long>(positions.size()));
        // Both arrays must be as long as the positions before they are indexed in step with them.
        ASSERT_EQ(hold["cards"].AsArray().size(), positions.size());
        ASSERT_EQ(hold["codes"].AsArray().size(), positions.size());
        for (std::size_t k = 0; k < positions.size(); ++k) {
            // Positions count from 1 and the card list from 0, hence the shift by one.
            EXPECT_EQ(hold["cards"][k].AsString(), cards[static_cast<std::size_t>(positions[k] - 1)]);
            EXPECT_TRUE(expected.Holds(static_cast<int>(positions[k])));
        }
        EXPECT_EQ(hold["ev"].AsString(), FractionText(expected.Ev()));
        EXPECT_NEAR(hold["ev_decimal"].AsDouble(), expected.Ev().ToDouble(), 1e-12);
        EXPECT_EQ(hold["draws"].AsInt(), static_cast<long long>(expected.draws));
        const Json::Array& finals = hold["finals"].AsArray();
        ASSERT_EQ(finals.size(), 10u);
        long long counted = 0;
        // Zero as a fraction, the starting point for an exact sum.
        Ratio chance{0, 1};
        for (std::size_t c = 0; c < 10; ++c) {
            EXPECT_EQ(finals[c]["combination"].AsString(), kCombinationNames[c]);
            const long long count = finals[c]["count"].AsInt();
            EXPECT_EQ(count, static_cast<long long>(expected.finals[c]));
            counted += count;
            const Ratio probability = ParseRatio(finals[c]["probability"].AsString());
            // Compares values, not digits: 47 draws of 1081 may be printed as 1/23 and still
            // match.
            EXPECT_TRUE(SameValue(probability, {static_cast<U128>(count), expected.draws}));
            EXPECT_NEAR(finals[c]["probability_decimal"].AsDouble(),
                        static_cast<double>(count) / static_cast<double>(expected.draws), 1e-15);
            chance = Plus(chance, probability);
        }
        EXPECT_EQ(counted, hold["draws"].AsInt());
        // Fractions add up without rounding, so the sum must be one exactly, with no tolerance.
        EXPECT_TRUE(SameValue(chance, {1, 1})) << Text(chance);
    }
    EXPECT_EQ(positionSets.size(), 32u);
}

// With no thread count given, the command must use all cores. Its returns are compared with a
// direct run of the whole game on the same number of threads.
TEST(PokerCommandGame, JsonGivesTheWholeGame) {
    const ToolRun run = RunTool(Words("poker --game --json"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress bar on a stream that is no terminal";
    const Json json = JsonReader::Parse(run.out);
    EXPECT_EQ(json["mode"].AsString(), "game");
    // All five-card hands from 52 cards: 52 x 51 x 50 x 49 x 48 / 120 = 2598960.
    EXPECT_EQ(json["deals"].AsInt(), 2598960);
    // Deals that differ only by renaming the suits count as one class, so far fewer hands need
    // analysis than there are deals.
    EXPECT_EQ(json["suit_classes"].AsInt(), 134459);
    // hardware_concurrency may return 0 when the number is unknown; the tool is expected to use
    // one thread then.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(json["threads"].AsInt(), cores) << "all cores unless told";
    EXPECT_GE(json["seconds"].AsDouble(), 0.0);
    const PokerGameResult game = PlayWholePokerGame(PokerDrawTable::FullDeck(), cores);
    EXPECT_EQ(json["best_play"]["return"].AsString(), FractionText(game.bestReturn));
    EXPECT_NEAR(json["best_play"]["return_decimal"].AsDouble(), game.bestReturn.ToDouble(), 1e-15);
    EXPECT_EQ(json["never_draw"]["return"].AsString(), FractionText(game.standReturn));
    for (const char* play : {"best_play", "never_draw"}) {
        const Json::Array& finals = json[play]["finals"].AsArray();
        ASSERT_EQ(finals.size(), 10u);
        double chance = 0;
        for (std::size_t c = 0; c < 10; ++c) {
            EXPECT_EQ(finals[c]["combination"].AsString(), kCombinationNames[c]);
            const std::string& fraction = finals[c]["probability"].AsString();
            const auto slash = fraction.find('/');
            ASSERT_NE(slash, std::string::npos) << fraction;
            // Divides the printed numerator by the denominator as doubles and allows only a
            // rounding difference from the printed decimal.
            EXPECT_NEAR(std::stod(fraction.substr(0, slash)) / std::stod(fraction.substr(slash + 1)),
                        finals[c]["probability_decimal"].AsDouble(), 1e-15);
            chance += finals[c]["probability_decimal"].AsDouble();
        }
        // Ten rounded decimals are added here, so the sum is allowed a small error.
        EXPECT_NEAR(chance, 1.0, 1e-12) << play;
    }
}

// Each return is the pay table over its chances, which add up to one; the
// decimals are the fractions rounded.
TEST(PokerCommandGame, TextGivesEachReturnWithTheChancesItComesFrom) {
    // Uses the form with an equals sign; other tests pass the count as a separate word.
    const ToolRun run = RunTool(Words("poker --game --threads=8"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("2598960 deals, 134459 analysed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("8 threads"), std::string::npos) << run.out;
    std::istringstream lines(run.out);
    std::vector<std::string> text;
    for (std::string line; std::getline(lines, line);) text.push_back(line);

    for (const std::string play : {"Best play: return ", "Never drawing: return "}) {
        SCOPED_TRACE(play);
        const auto head = std::find_if(text.begin(), text.end(), [&](const std::string& l) { return l.starts_with(play); });
        ASSERT_NE(head, text.end()) << run.out;
        // What follows the label reads as a decimal, an equals sign and a fraction, parted by
        // spaces.
        std::istringstream words(head->substr(play.size()));
        std::string decimal, equals, fraction;
        words >> decimal >> equals >> fraction;
        EXPECT_EQ(equals, "=");
        const Ratio value = ParseRatio(fraction);
        // The decimal is made again from the printed fraction, so the two can't disagree even in
        // the twelfth digit.
        EXPECT_EQ(decimal, DecimalText(PokerFraction(value.num, value.den), 12));
        // The heading, one line below it and ten combination lines must all be there before the
        // loop walks over them.
        ASSERT_GE(text.end() - head, 12);
        Ratio chances{0, 1};
        Ratio paid{0, 1};
        std::set<std::string> names;
        // Skips the heading and the line after it, then takes the ten combinations.
        for (auto line = head + 2; line != head + 12; ++line) {
            // "  Royal Flush      0.000019893459  485957/24427978575"
            const auto last = line->rfind(' ');
            // The line is taken apart from its right end, because names such as "Royal Flush"
            // contain spaces and the columns are padded. What follows the last space is the
            // fraction.
            const Ratio chance = ParseRatio(line->substr(last + 1));
            // Steps back over the padding to the last digit of the decimal; the next line finds
            // where that decimal starts.
            const auto before = line->find_last_not_of(' ', last);
            const auto start = line->rfind(' ', before) + 1;
            EXPECT_EQ(line->substr(start, before + 1 - start), DecimalText(PokerFraction(chance.num, chance.den), 12));
            // The name lies between the two leading spaces and the decimal. Its padding is cut off
            // so that the pay table can be looked up by the bare name.
            std::string name = line->substr(2, start - 2);
            name.erase(name.find_last_not_of(' ') + 1);
            names.insert(name);
            chances = Plus(chances, chance);
            // Adds chance times payout. Only the numerator is multiplied, which keeps the fraction
            // exact.
            paid = Plus(paid, {chance.num * static_cast<U128>(RulesMultiplier(name)), chance.den});
        }
        // A set drops repeats, so ten names mean ten different combinations.
        EXPECT_EQ(names.size(), 10u);
        EXPECT_TRUE(SameValue(chances, {1, 1})) << Text(chances);
        EXPECT_TRUE(SameValue(paid, value)) << Text(paid) << " against " << fraction;
    }
}

// --- the strategy chart ---

Ratio Of(const PokerFraction& f) { return {f.Numerator(), f.Denominator()}; }

// The chart's lines share out all the deals between them, and each line carries its own part of
// the loss against best play. Both totals are added up again here from the lines.
TEST(PokerCommandStrategy, JsonGivesTheChartAndItsReturnAgainstBestPlay) {
    const ToolRun run = RunTool(Words("poker --strategy --json"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Json json = JsonReader::Parse(run.out);
    EXPECT_EQ(json["command"].AsString(), "poker");
    EXPECT_EQ(json["mode"].AsString(), "strategy");
    const PokerChart chart = PokerStrategyChart();
    const Json::Array& lines = json["lines"].AsArray();
    // The chart is indexed in step with the printed lines below, so the lengths must agree first.
    ASSERT_EQ(lines.size(), chart.size());
    long long deals = 0;
    Ratio loss{0, 1};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["line"].AsInt(), static_cast<long long>(i + 1));
        EXPECT_EQ(lines[i]["name"].AsString(), PokerPatternName(chart[i]));
        deals += lines[i]["deals"].AsInt();
        loss = Plus(loss, ParseRatio(lines[i]["loss"].AsString()));
    }
    // Every deal falls under exactly one line of the chart, so the lines' deals add up to all
    // possible hands.
    EXPECT_EQ(deals, 2598960);
    EXPECT_EQ(json["return"].AsString(), kChartReturn);
    EXPECT_EQ(json["best_play_return"].AsString(), "258697693693/276850423850");
    const Ratio chartReturn = ParseRatio(json["return"].AsString());
    const Ratio best = ParseRatio(json["best_play_return"].AsString());
    const Ratio total = ParseRatio(json["loss"].AsString());
    // Checked by adding, not subtracting: the chart's return plus its loss must equal best play
    // exactly.
    EXPECT_TRUE(SameValue(Plus(chartReturn, total), best)) << json["loss"].AsString();
    EXPECT_TRUE(SameValue(loss, total)) << "the lines' losses add up to the chart's: " << Text(loss);
    EXPECT_NEAR(json["return_decimal"].AsDouble(), static_cast<double>(chartReturn.num) / static_cast<double>(chartReturn.den), 1e-15);
    // The constant is best play's return, 258697693693/276850423850, rounded to twelve digits,
    // which is why the tolerance is no tighter.
    EXPECT_NEAR(json["loss_decimal"].AsDouble(), 0.934431271932 - json["return_decimal"].AsDouble(), 1e-12);
}

TEST(PokerCommandStrategy, TextNumbersTheLinesAndGivesTheThreeFigures) {
    const ToolRun run = RunTool(Words("poker --strategy --threads 3"));
    ASSERT_EQ(run.status, 0) << run.err;
    const PokerChart chart = PokerStrategyChart();
    for (std::size_t i = 0; i < chart.size(); ++i) {
        std::ostringstream line;
        // Numbers are right-aligned in four columns. The newline belongs to the searched text, so
        // a longer name that merely starts the same does not match.
        line << std::setw(4) << i + 1 << "  " << PokerPatternName(chart[i]) << "\n";
        EXPECT_NE(run.out.find(line.str()), std::string::npos) << line.str();
    }
    // Built inside a lambda called on the spot, so the parsed fraction can be turned into a
    // constant.
    const PokerFraction chartReturn = [] {
        const Ratio r = ParseRatio(kChartReturn);
        return PokerFraction(r.num, r.den);
    }();
    const PokerFraction best(258697693693u, 276850423850u);
    // The difference a/b - c/d as (a x d - c x b) / (b x d). The order matters: best play comes
    // first because the chart can't return more than it.
    const PokerFraction loss(best.Numerator() * chartReturn.Denominator() - chartReturn.Numerator() * best.Denominator(),
                             best.Denominator() * chartReturn.Denominator());
    // The labels include the padding that lines up the three figures, so the column layout is
    // checked along with the values.
    for (const auto& [label, value] : {std::pair{"  chart      ", chartReturn}, {"  best play  ", best}, {"  loss       ", loss}}) {
        const std::string line = label + DecimalText(value, 12) + " = " + FractionText(value) + "\n";
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

// Asks for one hand at a time, as JSON and as text, and compares both with the chart and the full
// hold analysis called directly. The hands range from four to a royal flush to cards with little
// to hold.
TEST(PokerCommandStrategy, AHandGetsItsLineHoldAndBothExpectations) {
    for (const char* cards : {"Ts Js Qs Ks 3s", "Qd 4c Kd 8h Ad", "2c 3d 4h 5s Kd", "Ac 2d 3h 4s 5c", "5h 6h 8h 9h 2c",
                              "Jh Qh 2h 7c 8d", "9c 9d 2c 9h 9s", "2c 7d 9h 4s 3h"}) {
        SCOPED_TRACE(cards);
        const ToolRun run = RunTool(Words(std::string("poker --strategy ") + cards + " --json"));
        ASSERT_EQ(run.status, 0) << run.err;
        const Json json = JsonReader::Parse(run.out);
        const auto hand = zolvena::testing::Cards<5>(cards);
        // Gives the number of the chart line that applies, counted from 1, and the boxes to hold
        // as a bit set.
        const PokerChartChoice choice = ApplyPokerChart(PokerStrategyChart(), hand);
        const PokerHoldAnalysis analysis = AnalysePokerHolds(hand);
        EXPECT_EQ(json["mode"].AsString(), "strategy_hand");
        EXPECT_EQ(json["line"].AsInt(), choice.line);
        EXPECT_EQ(json["name"].AsString(), PokerPatternName(PokerStrategyChart()[static_cast<std::size_t>(choice.line - 1)]));
        std::vector<long long> positions;
        std::vector<long long> codes;
        // Box b is bit b - 1 of the set. Holding the first four boxes, for instance, is 1 + 2 + 4
        // + 8 = 15, which gives the positions 1, 2, 3 and 4.
        for (int box = 1; box <= 5; ++box)
            if ((choice.boxes >> (box - 1) & 1u) != 0) {
                positions.push_back(box);
                codes.push_back(hand[static_cast<std::size_t>(box - 1)]);
            }
        ASSERT_EQ(json["positions"].AsArray().size(), positions.size());
        ASSERT_EQ(json["codes"].AsArray().size(), codes.size());
        for (std::size_t k = 0; k < positions.size(); ++k) {
            EXPECT_EQ(json["positions"][k].AsInt(), positions[k]);
            EXPECT_EQ(json["codes"][k].AsInt(), codes[k]);
        }
        // Looks up the chart's hold among all 32, since the chart tells what to hold but not its
        // expectation. A null pointer means that no hold matched and ends the test.
        const PokerHold* mine = nullptr;
        for (const PokerHold& hold : analysis.holds)
            if (hold.boxes == choice.boxes) mine = &hold;
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(json["ev"].AsString(), FractionText(mine->Ev()));
        EXPECT_NEAR(json["ev_decimal"].AsDouble(), mine->Ev().ToDouble(), 1e-12);
        // The holds are ordered with the best first, so the front one is best play for this hand.
        EXPECT_EQ(json["best_ev"].AsString(), FractionText(analysis.holds.front().Ev()));
        EXPECT_NEAR(json["best_ev_decimal"].AsDouble(), analysis.holds.front().Ev().ToDouble(), 1e-12);
        const Ratio cost = ParseRatio(json["cost"].AsString());
        // The cost is what the chart's hold gives up: cost plus its expectation must be the best
        // expectation exactly.
        EXPECT_TRUE(SameValue(Plus(cost, Of(mine->Ev())), Of(analysis.holds.front().Ev())));

        const ToolRun text = RunTool(Words(std::string("poker --strategy ") + cards));
        ASSERT_EQ(text.status, 0);
        EXPECT_NE(text.out.find("Chart line " + std::to_string(choice.line) + ": " + json["name"].AsString() + "\n"),
                  std::string::npos) << text.out;
        EXPECT_NE(text.out.find("EV " + DecimalText(mine->Ev(), 10) + " = " + FractionText(mine->Ev())), std::string::npos)
            << text.out;
        // Compares two truth values: the text must speak of a cost when there is one, and must not
        // when the chart's hold is as good as the best.
        EXPECT_EQ(text.out.find("costs") == std::string::npos, cost.num == 0) << text.out;
    }
}

// One printed class of deals: its five cards, how many deals it stands for, the chart line used,
// and the held boxes as bits.
struct EveryDealLine {
    std::array<TCardCode, 5> cards{};
    long long weight = 0;
    int line = 0;
    std::uint8_t boxes = 0;
};

// "c1 c2 c3 c4 c5 weight line positions"
EveryDealLine ParseEveryDealLine(const std::string& text) {
    std::istringstream in(text);
    EveryDealLine line;
    for (TCardCode& code : line.cards) {
        // Read through an int because a card code is a single byte, which stream input would take
        // as one character instead of a number.
        int value = 0;
        in >> value;
        code = static_cast<TCardCode>(value);
    }
    std::string positions;
    in >> line.weight >> line.line >> positions;
    std::string rest;
    // Anything left after the fourth field means that the format has changed.
    EXPECT_FALSE(in >> rest) << text;
    // A dash stands for holding nothing and leaves the bit set at 0.
    if (positions != "-") {
        std::istringstream boxes(positions);
        // The positions are parted by commas: "1,2,4" sets the bits 1, 2 and 8, which gives 11.
        for (std::string box; std::getline(boxes, box, ',');) {
            EXPECT_TRUE(box.size() == 1 && box[0] >= '1' && box[0] <= '5') << text;
            const unsigned bit = 1u << (box[0] - '1');
            // The bit must still be clear before it is set; otherwise a repeated box would vanish
            // in the combined value.
            EXPECT_EQ(line.boxes & bit, 0u) << "a box given twice: " << text;
            line.boxes |= static_cast<std::uint8_t>(bit);
        }
        // Holding nothing has to be written as a dash, so a list of positions must set at least
        // one bit.
        EXPECT_NE(line.boxes, 0) << text;
    }
    return line;
}

// Under the sanitizers the expectations of a part of the deals only.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kDealStep = 61;
#else
// The distance between the lines whose expectations are worked out. Only a step of one covers all
// of them, and only then can the sum at the end be compared with the chart's return.
constexpr std::size_t kDealStep = 1;
#endif

// Works in three passes over the printed lines. The first checks that they cover each suit class
// once, the second compares samples with the single-hand command, and the third works out the
// chart's return again from the weights and holds.
TEST(PokerCommandStrategy, EveryDealGivesEachClassOnceAndTheChartsReturnAgain) {
    const ToolRun run = RunTool(Words("poker --strategy --every-deal"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<EveryDealLine> lines;
    std::istringstream in(run.out);
    for (std::string text; std::getline(in, text);) lines.push_back(ParseEveryDealLine(text));
    // The number of classes under renaming of suits, the same figure that the whole game reports.
    ASSERT_EQ(lines.size(), 134459u);

    long long weights = 0;
    std::set<std::array<TCardCode, 5>> seen;
    const PokerChart chart = PokerStrategyChart();
    for (const EveryDealLine& line : lines) {
        weights += line.weight;
        // Sorted codes give each set of cards one form, which the search for repeated classes
        // below relies on.
        EXPECT_TRUE(std::is_sorted(line.cards.begin(), line.cards.end()));
        EXPECT_EQ(std::adjacent_find(line.cards.begin(), line.cards.end()), line.cards.end());
        for (const TCardCode code : line.cards) EXPECT_TRUE(IsValidCard(code)) << static_cast<int>(code);
        // The number of deals that renaming the suits can produce. Cards all of one suit give 4,
        // two suits give 4 x 3 = 12, and three suits give 4 x 3 x 2 = 24.
        EXPECT_TRUE(line.weight == 4 || line.weight == 12 || line.weight == 24) << line.weight;
        EXPECT_GE(line.line, 1);
        EXPECT_LE(line.line, static_cast<int>(chart.size()));
        // no two lines of one class: its suits renamed, no other line's cards
        std::array<int, 4> suits = {1, 2, 3, 4};
        // Tries all 24 renamings. The suits start in ascending order, so next_permutation passes
        // through each arrangement once before it returns false.
        do {
            std::array<TCardCode, 5> image{};
            for (std::size_t b = 0; b < 5; ++b)
                image[b] = MakeCard(CardRank(line.cards[b]), suits[static_cast<std::size_t>(CardSuit(line.cards[b]) - 1)]);
            // Renaming can upset the order, and the stored hands are sorted, so the image must be
            // sorted before it is looked up.
            std::sort(image.begin(), image.end());
            EXPECT_EQ(seen.count(image), 0u) << "a class given twice";
        } while (std::next_permutation(suits.begin(), suits.end()));
        // Added only after the loop, because one of the renamings leaves the cards as they are and
        // would find the hand itself.
        seen.insert(line.cards);
    }
    // The classes together must stand for every possible deal; with no class repeated, none can be
    // absent either.
    EXPECT_EQ(weights, 2598960);

    // the lines and holds are those the chart gives the cards, as --strategy CARDS tells them
    for (std::size_t i = 0; i < lines.size(); i += 4999) {
        // With a step of 4999 this samples 27 of the lines, since each one needs a full run of the
        // command.
        const EveryDealLine& line = lines[i];
        std::string args = "poker --strategy --json";
        // The cards are passed as numeric codes in the printed order, so that the positions mean
        // the same boxes in both outputs.
        for (const TCardCode code : line.cards) args += " " + std::to_string(code);
        const ToolRun hand = RunTool(Words(args));
        ASSERT_EQ(hand.status, 0) << hand.err;
        const Json json = JsonReader::Parse(hand.out);
        EXPECT_EQ(json["line"].AsInt(), line.line) << args;
        // Turns the list of positions back into bits, to compare it with the parsed line in one
        // step.
        std::uint8_t boxes = 0;
        for (const Json& box : json["positions"].AsArray()) boxes |= static_cast<std::uint8_t>(1u << (box.AsInt() - 1));
        EXPECT_EQ(boxes, line.boxes) << args;
    }

    // the chart's return again from the printed holds alone
    std::uint64_t common = 1;
    // A common denominator for all holds: drawing k cards from the 47 unseen has Choose(47, k)
    // outcomes. The least common multiple for k from 0 to 5 is 7669695, so dividing it by any
    // hold's number of draws leaves no remainder.
    for (int k = 0; k <= 5; ++k) common = static_cast<std::uint64_t>(Lcm(common, Choose(47, k)));
    // One place for each line, filled by whichever thread takes that line, so the threads never
    // write to the same element and need no lock.
    std::vector<U128> values(lines.size(), 0);
    // Holds char and not bool, because vector<bool> packs several flags into one word and threads
    // writing neighbouring flags would then race.
    std::vector<char> agree(lines.size(), 1);
    // The next line to be worked on, shared by all the threads.
    std::atomic<std::size_t> next{0};
    {
        // A jthread joins when it is destroyed, so the end of this block waits for all the work.
        // The results are read only after that.
        std::vector<std::jthread> pool;
        // Starts at least one thread, even where the number of cores is reported as 0.
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            pool.emplace_back([&] {
                // fetch_add returns the old value and moves the counter on in a single step, so
                // each index goes to one thread only. Threads that finish early simply take more
                // lines.
                for (std::size_t i = next.fetch_add(kDealStep); i < lines.size(); i = next.fetch_add(kDealStep)) {
                    const EveryDealLine& line = lines[i];
                    const PokerChartChoice choice = ApplyPokerChart(chart, line.cards);
                    // The outcome is only noted here and is checked after the join, where a
                    // failure can name the line.
                    agree[i] = choice.line == line.line && choice.boxes == line.boxes;
                    // Finds the printed hold and scales its payout to the common denominator. A
                    // payout of 363 over 47 draws becomes 363 x (7669695 / 47) = 363 x 163185 =
                    // 59236155, still to be multiplied by the class's weight.
                    for (const PokerHold& hold : AnalysePokerHolds(line.cards).holds)
                        if (hold.boxes == line.boxes)
                            values[i] = static_cast<U128>(line.weight) * hold.payout * (common / hold.draws);
                }
            });
    }
    U128 sum = 0;
    // Takes the same step as the threads did, so only lines that were worked on are looked at.
    for (std::size_t i = 0; i < lines.size(); i += kDealStep) {
        EXPECT_TRUE(agree[i]) << "line " << i + 1;
        sum += values[i];
    }
    // The sum is divided by the common denominator and by the number of deals to give the average
    // return. A sum over part of the lines would not be that figure.
    if (kDealStep == 1) {
        EXPECT_TRUE(SameValue({sum, U128{common} * 2598960u}, ParseRatio(kChartReturn)))
            << Text(Ratio{sum, U128{common} * 2598960u});
    }
}

// The built program: exit statuses and the streams as a shell sees them.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built tool through the shell, with both streams sent to files in a temporary folder and
// empty input. The folder object lives until the function returns, so the files can still be read
// for the result.
ProgramRun RunProgram(const std::string& args) {
    zolvena::testing::TempFolder folder;
    const std::string out = folder.File("out");
    const std::string err = folder.File("err");
    // The quotes keep paths with spaces whole. The arguments stay unquoted so that the shell
    // splits them into words.
    const int raw = std::system(("'" ZOLVENA_ODDS_TOOL "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null").c_str());
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // system returns a wait status, not the exit code itself. A program ended by a signal has no
    // exit code and is reported as -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(out), read(err)};
}

// Repeats a few cases that the tests above run in the process, to show that the program's main
// function passes on the arguments, the status and both streams.
TEST(PokerCommandProgram, ExitsWithTheStatusOfItsAnswer) {
    const ProgramRun good = RunProgram("poker Ts Js Qs Ks 3s --json");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.err, "");
    EXPECT_EQ(JsonReader::Parse(good.out)["holds"].AsArray().size(), 32u);

    const ProgramRun bad = RunProgram("poker Ts Js Qs Ks Zz");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;

    const ProgramRun deals = RunProgram("poker --strategy --every-deal --threads 4");
    EXPECT_EQ(deals.status, 0);
    EXPECT_EQ(deals.err, "");
    // One line for each class, with the last one ended by a newline too.
    EXPECT_EQ(std::count(deals.out.begin(), deals.out.end(), '\n'), 134459);

    const ProgramRun json = RunProgram("poker --strategy --every-deal --json");
    EXPECT_EQ(json.status, 2);
    // The clash of options must be noticed before any deal is written, so nothing may reach
    // standard output.
    EXPECT_EQ(json.out, "");

    const ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("poker"), std::string::npos);
}

}  // namespace
}  // namespace zolvena::odds
