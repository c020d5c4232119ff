#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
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
#include "ratio.h"
#include "temp_folder.h"

namespace zolvena::odds {
namespace {

using zolvena::testing::Json;
using zolvena::testing::JsonReader;
using zolvena::testing::ParseRatio;
using zolvena::testing::Plus;
using zolvena::testing::Ratio;
using zolvena::testing::RulesMultiplier;
using zolvena::testing::SameValue;
using zolvena::testing::Text;
using zolvena::testing::U128;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = RunOddsTool(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

struct BadCase {
    const char* what;
    const char* args;
    const char* says;  // a part of the one line on standard error
};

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
};

void PrintTo(const BadCase& bad, std::ostream* out) { *out << "'" << bad.args << "'"; }

class PokerCommandBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(PokerCommandBadInput, SaysWhatIsWrongInOneLineAndExitsWithTwo) {
    const ToolRun run = RunTool(Words(GetParam().args));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("zolvena-odds: ")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n"));
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << "points to the help: " << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, PokerCommandBadInput, ::testing::ValuesIn(kBad), [](const auto& info) {
    std::string name = info.param.what;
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
    for (const char* args : {"poker --help", "poker -h", "poker Ts Js --help"}) {
        const ToolRun run = RunTool(Words(args));
        EXPECT_EQ(run.status, 0) << args;
        EXPECT_EQ(run.err, "");
        for (const char* option : {"--game", "--threads", "--json", "Ts", "94"})
            EXPECT_NE(run.out.find(option), std::string::npos) << args << " tells of " << option;
    }
}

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
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text[0], "Cards:  1 Ts (94)  2 Js (104)  3 Qs (114)  4 Ks (124)  5 3s (24)");
    // four to the royal: the ace royal, the nine straight flush, six other
    // spades, six other aces and nines, nine jacks, queens and kings of 47
    const auto first = std::find_if(text.begin(), text.end(), [](const std::string& l) { return l.starts_with("  1  "); });
    ASSERT_NE(first, text.end()) << run.out;
    EXPECT_NE(first->find("1 2 3 4 ."), std::string::npos) << *first;
    EXPECT_NE(first->find("Ts Js Qs Ks .."), std::string::npos) << *first;
    EXPECT_NE(first->find("7.7234042553"), std::string::npos) << *first;
    EXPECT_NE(first->find("363/47"), std::string::npos) << *first;
    EXPECT_EQ(*(first + 1),
              "     of 47 draws: Royal Flush 1, Straight Flush 1, Flush 6, Straight 6, Jacks or Better 9, Nothing 24");
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const std::string& l) { return l.find(" draw") != std::string::npos && l.find(" of ") != std::string::npos; }), 32);
}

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
    EXPECT_EQ(json["cards"][2]["code"].AsInt(), 122);
    ASSERT_EQ(json["pay_table"].AsArray().size(), 9u);
    EXPECT_EQ(json["pay_table"][8]["combination"].AsString(), "Royal Flush");
    EXPECT_EQ(json["pay_table"][8]["multiplier"].AsInt(), 250);

    const PokerHoldAnalysis analysis = AnalysePokerHolds(zolvena::testing::Cards<5>("Qd 4c Kd 8h Ad"));
    const Json::Array& holds = json["holds"].AsArray();
    ASSERT_EQ(holds.size(), 32u);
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
        ASSERT_EQ(hold["cards"].AsArray().size(), positions.size());
        ASSERT_EQ(hold["codes"].AsArray().size(), positions.size());
        for (std::size_t k = 0; k < positions.size(); ++k) {
            EXPECT_EQ(hold["cards"][k].AsString(), cards[static_cast<std::size_t>(positions[k] - 1)]);
            EXPECT_TRUE(expected.Holds(static_cast<int>(positions[k])));
        }
        EXPECT_EQ(hold["ev"].AsString(), FractionText(expected.Ev()));
        EXPECT_NEAR(hold["ev_decimal"].AsDouble(), expected.Ev().ToDouble(), 1e-12);
        EXPECT_EQ(hold["draws"].AsInt(), static_cast<long long>(expected.draws));
        const Json::Array& finals = hold["finals"].AsArray();
        ASSERT_EQ(finals.size(), 10u);
        long long counted = 0;
        Ratio chance{0, 1};
        for (std::size_t c = 0; c < 10; ++c) {
            EXPECT_EQ(finals[c]["combination"].AsString(), kCombinationNames[c]);
            const long long count = finals[c]["count"].AsInt();
            EXPECT_EQ(count, static_cast<long long>(expected.finals[c]));
            counted += count;
            const Ratio probability = ParseRatio(finals[c]["probability"].AsString());
            EXPECT_TRUE(SameValue(probability, {static_cast<U128>(count), expected.draws}));
            EXPECT_NEAR(finals[c]["probability_decimal"].AsDouble(),
                        static_cast<double>(count) / static_cast<double>(expected.draws), 1e-15);
            chance = Plus(chance, probability);
        }
        EXPECT_EQ(counted, hold["draws"].AsInt());
        EXPECT_TRUE(SameValue(chance, {1, 1})) << Text(chance);
    }
    EXPECT_EQ(positionSets.size(), 32u);
}

TEST(PokerCommandGame, JsonGivesTheWholeGame) {
    const ToolRun run = RunTool(Words("poker --game --json"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress bar on a stream that is no terminal";
    const Json json = JsonReader::Parse(run.out);
    EXPECT_EQ(json["mode"].AsString(), "game");
    EXPECT_EQ(json["deals"].AsInt(), 2598960);
    EXPECT_EQ(json["suit_classes"].AsInt(), 134459);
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
            EXPECT_NEAR(std::stod(fraction.substr(0, slash)) / std::stod(fraction.substr(slash + 1)),
                        finals[c]["probability_decimal"].AsDouble(), 1e-15);
            chance += finals[c]["probability_decimal"].AsDouble();
        }
        EXPECT_NEAR(chance, 1.0, 1e-12) << play;
    }
}

// Each return is the pay table over its chances, which add up to one; the
// decimals are the fractions rounded.
TEST(PokerCommandGame, TextGivesEachReturnWithTheChancesItComesFrom) {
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
        std::istringstream words(head->substr(play.size()));
        std::string decimal, equals, fraction;
        words >> decimal >> equals >> fraction;
        EXPECT_EQ(equals, "=");
        const Ratio value = ParseRatio(fraction);
        EXPECT_EQ(decimal, DecimalText(PokerFraction(value.num, value.den), 12));
        ASSERT_GE(text.end() - head, 12);
        Ratio chances{0, 1};
        Ratio paid{0, 1};
        std::set<std::string> names;
        for (auto line = head + 2; line != head + 12; ++line) {
            // "  Royal Flush      0.000019893459  485957/24427978575"
            const auto last = line->rfind(' ');
            const Ratio chance = ParseRatio(line->substr(last + 1));
            const auto before = line->find_last_not_of(' ', last);
            const auto start = line->rfind(' ', before) + 1;
            EXPECT_EQ(line->substr(start, before + 1 - start), DecimalText(PokerFraction(chance.num, chance.den), 12));
            std::string name = line->substr(2, start - 2);
            name.erase(name.find_last_not_of(' ') + 1);
            names.insert(name);
            chances = Plus(chances, chance);
            paid = Plus(paid, {chance.num * static_cast<U128>(RulesMultiplier(name)), chance.den});
        }
        EXPECT_EQ(names.size(), 10u);
        EXPECT_TRUE(SameValue(chances, {1, 1})) << Text(chances);
        EXPECT_TRUE(SameValue(paid, value)) << Text(paid) << " against " << fraction;
    }
}

// The built program: exit statuses and the streams as a shell sees them.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::string& args) {
    zolvena::testing::TempFolder folder;
    const std::string out = folder.File("out");
    const std::string err = folder.File("err");
    const int raw = std::system(("'" ZOLVENA_ODDS_TOOL "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null").c_str());
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(out), read(err)};
}

TEST(PokerCommandProgram, ExitsWithTheStatusOfItsAnswer) {
    const ProgramRun good = RunProgram("poker Ts Js Qs Ks 3s --json");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.err, "");
    EXPECT_EQ(JsonReader::Parse(good.out)["holds"].AsArray().size(), 32u);

    const ProgramRun bad = RunProgram("poker Ts Js Qs Ks Zz");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;

    const ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("poker"), std::string::npos);
}

}  // namespace
}  // namespace zolvena::odds
