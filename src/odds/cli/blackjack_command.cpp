/*
 * Values one Black Jack decision, or a whole game, from the words of a command line and writes the
 * result as text or JSON. ParseOptions first gathers the options as raw text; RunDecision turns
 * that text into cards, holds them against the shoe and passes on values without suits. The
 * functions share no state: options and shoe are handed down as arguments. Bad input is thrown as
 * BadCommandLine and caught in RunBlackJackCommand, which reports it.
 */
#include "blackjack_command.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "odds/blackjack_decision.h"
#include "odds/blackjack_game.h"
#include "odds/card_text.h"
#include "odds/cli/json_writer.h"

namespace zolvena::odds {

namespace {

constexpr const char* kHelp =
    R"(Usage:
  zolvena-odds blackjack --dealer CARD --player CARD,CARD[,CARD...] [--seen CARD,...] [--json]
  zolvena-odds blackjack --game [--json]
  zolvena-odds blackjack --help

The first form values every action the table allows at one decision, per
unit of the bet the game started with, for a player who knows only the
cards seen since the shoe was filled: the dealer's card, the player's
cards in the order dealt, and with --seen every other card seen. The rest
of the 260-card shoe is unseen. Double and surrender are offered with two
cards only. The best action is marked.

The second form gives the expected result per unit bet of a game off the
top of a fresh shoe under the best play by the actual cards, under the best
strategy of totals (its chart follows), and hitting below 17 without ever
doubling or surrendering.

A card is a code (94: 10 x rank + suit, rank 1 two .. 13 ace, suit 1..4),
a rank and a suit (Ts, 7h, Ac; ranks 2-9 T J Q K A or 10, suits c d h s),
or a rank alone (T, 7, A, 10), which stands for any card of that value.
)";

constexpr std::string_view kCommandName = "blackjack";
constexpr int kCopies = 5;  // of each card in the shoe
constexpr auto kLine = JsonWriter::Layout::kLine;
constexpr auto kDoubles = JsonWriter::Doubles::kSeventeenDigits;

// The value is all the odds need; the code is kept so that CheckCounts can also limit the copies
// of one exact card.
struct Card {
    int value = 0;
    std::optional<TCardCode> code;  // none for a rank given alone
};

// A rank alone stands for its value; a code or a rank and suit names one card.
std::optional<Card> ParseCard(std::string_view text) {
    // The rank is tried first, so "7" and "10" mean a seven and a ten, not the cards with codes 7
    // and 10, while "94" is no rank and goes on to be read as a code. The suit 1 is a filler:
    // ValueOf looks at the rank alone.
    if (const std::optional<int> rank = ParseRankText(text)) return Card{ValueOf(MakeCard(*rank, 1)), std::nullopt};
    if (const std::optional<TCardCode> code = ParseCardText(text)) return Card{ValueOf(*code), *code};
    return std::nullopt;
}

// A value is named by the rank that stands for it: A, 2 .. 9, T.
std::string ValueName(int value) {
    // Ranks start at 1 for the two, so values 2 to 9 lie one above their rank: value 7 is rank 6,
    // which RankLetter writes as '7'.
    const int rank = value == kAceValue ? kRankAce : value == kTenValue ? kRankTen : value - 1;
    return std::string(1, RankLetter(rank));
}

// Empty text gives an empty list, which the callers judge by its size. An empty word between
// commas or after the last one, as in "7,,8" or "7,", is no card and throws.
std::vector<Card> ParseList(const std::string& option, const std::string& text) {
    std::vector<Card> cards;
    if (text.empty()) return cards;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        const std::string word =
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        const std::optional<Card> card = ParseCard(word);
        if (!card) throw BadCommandLine("unknown card " + Quoted(word, '"') + " in " + option);
        cards.push_back(*card);
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    return cards;
}

// The optionals tell an option that was not given from one given with empty text.
struct Options {
    bool help = false;
    bool game = false;
    bool json = false;
    std::optional<std::string> dealer, player, seen;
};

Options ParseOptions(const CommandArgs& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionWord word = SplitOption(args[i]);
        const std::string& name = word.name;
        std::optional<std::string>* slot = name == "--dealer"   ? &o.dealer
                                           : name == "--player" ? &o.player
                                           : name == "--seen"   ? &o.seen
                                                                : nullptr;
        // Options with a value may come once, since a second one would silently replace the first;
        // repeating a flag changes nothing and is let through.
        if (slot != nullptr) {
            if (slot->has_value()) throw BadCommandLine(name + " is given twice");
            const std::optional<std::string> value = TakeValue(word, args, i);
            if (!value) throw BadCommandLine(name + " needs a value");
            *slot = *value;
            continue;
        }
        bool* flag = name == "--help" || name == "-h" ? &o.help
                     : name == "--game"               ? &o.game
                     : name == "--json"               ? &o.json
                                                      : nullptr;
        // A flag that carries a value is refused in the same way as an unknown name.
        if (flag == nullptr || word.value) throw BadCommandLine("unknown option " + Quoted(args[i], '"'));
        *flag = true;
    }
    return o;
}

// No card more often than the shoe holds it: five of each code, and by
// value 20 of each (80 ten-valued), counting a rank given alone by value.
void CheckCounts(const std::vector<Card>& cards, const Counts& shoe) {
    // Both limits are needed. Six times "Ts" passes by value, with 80 tens in a full shoe, but not
    // by code; twenty-one times a bare "7" has no code to count and fails by value. The limits by
    // value follow the shoe passed in, the one by code is fixed.
    std::map<int, int> perCode;
    Counts perValue{};
    for (const Card& c : cards) {
        ++perValue[c.value - 1];
        if (c.code) {
            const int n = ++perCode[*c.code];
            if (n > kCopies)
                throw BadCommandLine("card " + std::to_string(*c.code) + " (" + CardText(*c.code) + ") is named " +
                                     std::to_string(n) + " times; the shoe holds " + std::to_string(kCopies));
        }
    }
    for (int k = 0; k < kValueCount; ++k)
        if (perValue[k] > shoe[k])
            throw BadCommandLine(std::to_string(perValue[k]) +
                                 (k + 1 == kTenValue ? " ten-valued cards"
                                                     : std::string(" cards of value ") + ValueName(k + 1)) +
                                 " are named; the shoe holds " + std::to_string(shoe[k]));
}

std::string Fixed(double x) {
    char buffer[40];
    // Negative zero compares equal to 0 and is replaced, so it prints with a plus sign like any
    // other zero.
    std::snprintf(buffer, sizeof buffer, "%+.12f", x == 0 ? 0.0 : x);
    return buffer;
}

// Read with the same index as Decision::dealerOnStand, so the order must match that array.
constexpr std::array<const char*, kDealerResultCount> kResultNames{"17", "18",        "19",  "20",
                                                                   "21", "blackjack", "bust"};

void WriteDecisionJson(const Decision& d, int dealer, const std::vector<int>& player, std::ostream& out) {
    JsonWriter json(out, kDoubles);
    json.BeginObject().Field("dealer", ValueName(dealer));
    json.Key("player").BeginArray(kLine);
    for (const int v : player) json.String(ValueName(v));
    json.EndArray();
    json.Field("total", d.total)
        .Field("soft", d.soft)
        .Field("first_decision", d.firstDecision)
        .Field("unseen_cards", d.unseenCards);
    json.Key("actions").BeginArray();
    for (const ActionValue& a : d.actions)
        json.BeginObject(kLine).Field("action", ActionName(a.action)).Field("ev", a.value).EndObject();
    json.EndArray();
    json.Field("best", ActionName(d.best));
    json.Key("dealer_on_stand").BeginObject(kLine);
    for (int r = 0; r < kDealerResultCount; ++r) json.Field(kResultNames[r], d.dealerOnStand[r]);
    json.EndObject().EndObject();
}

void PrintDecision(const Decision& d, int dealer, const std::vector<int>& player, bool json,
                   std::ostream& out) {
    if (json) {
        WriteDecisionJson(d, dealer, player, out);
        return;
    }
    out << "Dealer " << ValueName(dealer) << ", player";
    for (const int v : player) out << ' ' << ValueName(v);
    out << " (" << (d.soft ? "soft " : "hard ") << d.total << "), "
        << (d.firstDecision ? "first decision" : "after a hit") << ", " << d.unseenCards << " cards unseen\n";
    out << "Expected result per unit of the bet:\n";
    for (const ActionValue& a : d.actions) {
        std::string name = ActionName(a.action);
        // Pads the name to ten characters so that the values line up; a longer name would be cut
        // off.
        name.resize(10, ' ');
        out << "  " << name << Fixed(a.value) << (a.action == d.best ? "  best" : "") << "\n";
    }
    out << "Dealer if the player stands:";
    for (int r = 0; r < kDealerResultCount; ++r) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, " %s %.4f", kResultNames[r], d.dealerOnStand[r]);
        out << buffer << (r + 1 < kDealerResultCount ? "," : "\n");
    }
}

// One character for each dealer card in the order of kChartUps, the order both writers use for the
// column heads. The dash keeps the columns aligned where the strategy never gets to that total
// against that card.
std::string ChartRow(const TotalsStrategy& chart, Phase phase, const ChartLine& line) {
    std::string row;
    for (const int up : kChartUps)
        row += chart.Reached(phase, line.soft, line.total, up) ? ActionLetter(chart.Get(phase, line.soft, line.total, up))
                                                               : '-';
    return row;
}

void WriteGameJson(const GameOdds& g, int shoeCards, std::ostream& out) {
    JsonWriter json(out, kDoubles);
    json.BeginObject()
        .Field("shoe_cards", shoeCards)
        .Field("composition_dependent", g.compositionDependent)
        .Field("total_dependent", g.totalDependent)
        .Field("hit_below_17", g.hitBelow17);
    json.Key("chart").BeginObject();
    json.Key("dealer").BeginArray(kLine);
    for (const int up : kChartUps) json.String(ValueName(up));
    json.EndArray();
    for (const Phase phase : {Phase::First, Phase::Later}) {
        json.Key(phase == Phase::First ? "first" : "later").BeginObject();
        const std::vector<ChartLine> lines = ChartLines(g.chart, phase);
        for (const bool soft : {false, true}) {
            json.Key(soft ? "soft" : "hard").BeginObject(kLine);
            // The lines are gone through twice, once for the hard and once for the soft object, so
            // each total lands under its own heading whatever order ChartLines gives.
            for (const ChartLine& line : lines)
                if (line.soft == soft) json.Field(std::to_string(line.total), ChartRow(g.chart, phase, line));
            json.EndObject();
        }
        json.EndObject();
    }
    json.EndObject().EndObject();
}

void PrintGame(const GameOdds& g, int shoeCards, bool json, std::ostream& out) {
    if (json) {
        WriteGameJson(g, shoeCards, out);
        return;
    }
    out << "Black Jack off the top of a fresh " << shoeCards << "-card shoe, per unit bet:\n"
        << "  best play by the actual cards          " << Fixed(g.compositionDependent) << "\n"
        << "  best strategy of totals (chart below)  " << Fixed(g.totalDependent) << "\n"
        << "  hit below 17, never double/surrender   " << Fixed(g.hitBelow17) << "\n";
    out << "\nChart: S stand, H hit, D double, R surrender, - never comes up\n";
    for (const Phase phase : {Phase::First, Phase::Later}) {
        out << (phase == Phase::First ? "\nFirst decision (two cards)\n"
                                      : "\nLater decisions (after a hit)\n");
        out << "dealer  ";
        for (const int up : kChartUps) out << ' ' << ValueName(up);
        out << "\n";
        for (const ChartLine& line : ChartLines(g.chart, phase)) {
            char label[16];
            std::snprintf(label, sizeof label, "%s %2d ", line.soft ? "soft" : "hard", line.total);
            out << label;
            for (const char c : ChartRow(g.chart, phase, line)) out << ' ' << c;
            out << "\n";
        }
    }
}

int RunDecision(const Options& o, const Counts& shoe, std::ostream& out) {
    if (!o.dealer) throw BadCommandLine("--dealer is missing");
    if (!o.player) throw BadCommandLine("--player is missing");
    const std::vector<Card> dealer = ParseList("--dealer", *o.dealer);
    const std::vector<Card> player = ParseList("--player", *o.player);
    const std::vector<Card> seen = o.seen ? ParseList("--seen", *o.seen) : std::vector<Card>{};
    if (dealer.size() != 1) throw BadCommandLine("--dealer takes one card, not " + std::to_string(dealer.size()));
    if (player.size() < 2) throw BadCommandLine("--player needs at least two cards");
    // The three options are pooled before the check, because a card can be over the limit only
    // when all its mentions are counted together, such as three under --player and three under
    // --seen.
    std::vector<Card> all = dealer;
    all.insert(all.end(), player.begin(), player.end());
    all.insert(all.end(), seen.begin(), seen.end());
    CheckCounts(all, shoe);

    std::vector<int> values;
    for (const Card& c : player) values.push_back(c.value);
    // Holds the cards from --seen alone; the dealer's and the player's go to AnalyseDecision as
    // separate arguments and would be counted twice if added here.
    Counts otherSeen{};
    for (const Card& c : seen) ++otherSeen[c.value - 1];
    Decision d;
    try {
        d = AnalyseDecision(dealer[0].value, values, otherSeen, shoe);
    } catch (const std::invalid_argument& e) {
        // Turned into BadCommandLine so that a hand the analysis refuses is reported like any
        // other bad input.
        throw BadCommandLine(std::string("no decision: ") + e.what());
    }
    PrintDecision(d, dealer[0].value, values, o.json, out);
    return kExitOk;
}

}  // namespace

// Plays with the full shoe of the table; the overload below takes any other.
int RunBlackJackCommand(const CommandArgs& args, std::ostream& out, std::ostream& err) {
    return RunBlackJackCommand(args, out, err, FullShoe());
}

int RunBlackJackCommand(const CommandArgs& args, std::ostream& out, std::ostream& err, const Counts& shoe) {
    try {
        const Options o = ParseOptions(args);
        // Help wins over the other options, but the whole line has been parsed by then, so an
        // unknown option is still reported first.
        if (o.help) {
            out << kHelp;
            return kExitOk;
        }
        if (o.game) {
            if (o.dealer || o.player || o.seen) throw BadCommandLine("--game takes no cards");
            PrintGame(AnalyseGame(shoe), CardsIn(shoe), o.json, out);
            return kExitOk;
        }
        // With no cards at all the user is pointed to the help; with some of them, RunDecision
        // names the option that is missing.
        if (!o.dealer && !o.player && !o.seen)
            throw BadCommandLine("nothing to do; see zolvena-odds blackjack --help");
        return RunDecision(o, shoe, out);
    } catch (const BadCommandLine& bad) {
        return BadInput(err, kCommandName, bad.what());
    }
}

}  // namespace zolvena::odds
