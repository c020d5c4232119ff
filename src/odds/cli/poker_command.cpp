/*
 * Turns the words after "poker" into one answer: the ranked holds of five cards, the whole game's
 * figures, or one of the strategy outputs. ParseOptions gathers the words without judging how they
 * combine; Run then refuses combinations that do not go together, has the figures worked out
 * elsewhere, and hands them to a text or a JSON writer. Complaints travel as BadCommandLine
 * exceptions up to RunPokerCommand, which turns them into a line on the error stream and an exit
 * status. The writers share no state beyond the stream they are given, and the exact fractions
 * stand beside their decimal forms in both formats.
 */
#include "poker_command.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

#include "odds/cli/json_writer.h"
#include "odds/cli/poker_strategy_output.h"
#include "odds/card_text.h"
#include "odds/parallel.h"
#include "odds/poker_game.h"
#include "odds/poker_holds.h"

namespace zolvena::odds {

namespace {

// Both the range check in ParseOptions and the help text read this limit, so a change here reaches
// the two together.
constexpr int kMaxThreads = 1024;
constexpr auto kLine = JsonWriter::Layout::kLine;
constexpr int kEvPlaces = 10;
constexpr int kChancePlaces = 12;

// Starts at combination 1, so value 0 gets no entry in the pay table; WritePayTableJson does the
// same. Names and multipliers are looked up on each call, which keeps the help and the game
// heading in step with the table that pays.
std::string PayTableText() {
    std::string text;
    for (int c = 1; c < kPokerCombinationCount; ++c) {
        const auto combination = static_cast<PokerCombination>(c);
        if (!text.empty()) text += ", ";
        text += std::string(CombinationName(combination)) + " " + std::to_string(PokerMultiplier(combination));
    }
    return text;
}

// The pay table, the thread limit and the default thread count are filled in when the help is
// printed, so the text can differ between machines. The other figures are plain words to be kept
// right by hand: 32 is 2^5 holds, 47 is 52 - 5 unseen cards, and 2598960 is the number of
// five-card hands from 52.
void WriteHelp(std::ostream& out) {
    out << "Usage: " << kToolName << " poker CARD CARD CARD CARD CARD [--json]\n"
        << "       " << kToolName << " poker --game [--threads N] [--json]\n"
        << "       " << kToolName << " poker --strategy [--threads N] [--json]\n"
        << "       " << kToolName << " poker --strategy CARD CARD CARD CARD CARD [--json]\n"
        << "       " << kToolName << " poker --strategy --every-deal [--threads N]\n"
        << "\n"
        << "Video poker, Jacks or Better, as the table pays it per unit bet: " << PayTableText() << ".\n"
        << "The ace counts high only: A-2-3-4-5 is no straight.\n"
        << "\n"
        << "With five cards (box 1 to 5, as dealt): the 32 ways to hold them, best first, each\n"
        << "with its exact expected payout per unit bet over the draws from the 47 unseen cards\n"
        << "and how many of those draws end in each combination. Between holds of equal\n"
        << "expectation, the one holding more cards comes first, then the one holding the\n"
        << "leftmost box where they differ.\n"
        << "\n"
        << "A card is its code, 10 x rank + suit (94), or its rank and suit (Ts): ranks\n"
        << "2 3 4 5 6 7 8 9 T J Q K A (10 for T too), suits c d h s for suits 1 to 4; any case.\n"
        << "\n"
        << "With --game: the whole game's return under best play (the best hold of each of the\n"
        << "2598960 deals), the chance of each final combination under that play, and the\n"
        << "return when the player never draws. A progress bar goes to a terminal's standard error.\n"
        << "\n"
        << "With --strategy: the strategy chart of this pay table, each line in Russian, and its\n"
        << "exact return over every deal against best play's. For a deal, the first line that\n"
        << "the cards contain says what to hold; where a line fits several holds, the one with\n"
        << "the lower ranks. High cards are J Q K A; a straight draw's ways (варианты) are the\n"
        << "straights that hold all its cards: open 5-6-7-8 has two, closed 5-6-8-9 one, and so\n"
        << "have 2-3-4-5 and J-Q-K-A. With five cards: the line that applies, its hold and its\n"
        << "expected payout beside the best hold's. With --every-deal: one line for each suit\n"
        << "class, \"c1 c2 c3 c4 c5 weight line positions\": the codes of one deal of the class in\n"
        << "ascending order, the deals it stands for, the chart's line and the boxes it holds\n"
        << "(1 to 5 in the order of the codes, comma-separated, - for none).\n"
        << "\n"
        << "Options:\n"
        << "  --game       the whole game instead of one hand\n"
        << "  --strategy   the strategy chart, its line for five cards, or --every-deal\n"
        << "  --every-deal (with --strategy) the chart's hold for one deal of every suit class\n"
        << "  --threads N  threads for --game and --strategy, 1 to " << kMaxThreads << " (default: all cores, here " << DefaultThreads()
        << ")\n"
        << "  --json       the results as JSON (the fields are told in the README)\n"
        << "  --help, -h   this text\n";
}

// What the line said, before anything is known about whether it makes sense together. `threads`
// stays empty when the option was not given: Run needs that to tell a missing --threads, which
// takes the default, from one given where it has no use, which is an error. `cards` holds the
// words as typed, for ParseHand to read and to quote in its messages.
struct Options {
    bool help = false;
    bool json = false;
    bool game = false;
    bool strategy = false;
    bool everyDeal = false;
    std::optional<int> threads;
    std::vector<std::string> cards;
};

// One pass from left to right, so the last of several --threads wins and repeated switches change
// nothing. --help does not end the pass: an unknown option on the same line still throws.
Options ParseOptions(const CommandArgs& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionWord word = SplitOption(arg);
        if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--json") options.json = true;
        else if (arg == "--game") options.game = true;
        else if (arg == "--strategy") options.strategy = true;
        else if (arg == "--every-deal") options.everyDeal = true;
        else if (word.name == "--threads") {
            const std::optional<std::string> given = TakeValue(word, args, i);
            if (!given) throw BadCommandLine("--threads needs a number");
            const std::string& value = *given;
            int threads = 0;
            // from_chars stops at the first character that cannot belong to the number, so the end
            // pointer must be checked as well: "8x" reads as 8 but stops before the x. Empty text
            // and a number too big for an int come back as an error code, and "-4" reads well but
            // fails the lower bound.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
            if (error != std::errc{} || end != value.data() + value.size() || threads < 1 || threads > kMaxThreads)
                throw BadCommandLine("--threads needs a whole number from 1 to " + std::to_string(kMaxThreads) +
                                     ", not " + Quoted(value));
            options.threads = threads;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            // A lone "-" is let through as a card word. A switch with something attached, such as
            // "--json=1", matches none of the exact comparisons above and ends here.
            throw BadCommandLine("unknown option " + Quoted(arg) + " for poker");
        } else {
            options.cards.push_back(arg);
        }
    }
    return options;
}

// --- one hand ---

std::array<TCardCode, 5> ParseHand(const std::vector<std::string>& words) {
    // The count comes first because the loop below reads words[0] to words[4] without looking at
    // the size.
    if (words.size() != 5)
        throw BadCommandLine("a hand is five cards, " + std::to_string(words.size()) +
                             (words.size() == 1 ? " was" : " were") + " given");
    std::array<TCardCode, 5> hand{};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto card = ParseCardText(words[i]);
        if (!card)
            throw BadCommandLine("unknown card " + Quoted(words[i]) +
                                 ": write a code such as 94 or a rank and suit such as Ts");
        // Compares codes, not spellings, so "94" and "Ts" count as the same card. Only boxes
        // before i are looked at, since the later ones still hold zeros; hand[j] came from
        // words[j], which lets the message quote both words as typed.
        for (std::size_t j = 0; j < i; ++j)
            if (hand[j] == *card)
                throw BadCommandLine("card " + CardText(*card) + " is given twice (" + Quoted(words[j]) + " and " +
                                     Quoted(words[i]) + ")");
        hand[i] = *card;
    }
    return hand;
}

// Lists the combinations from the highest value down and leaves out those no draw reaches. Holding
// all five cards leaves a single draw, hence the singular; holding four leaves 47.
std::string CountsText(const PokerHold& hold) {
    std::string text = "of " + std::to_string(hold.draws) + (hold.draws == 1 ? " draw:" : " draws:");
    bool first = true;
    for (int c = kPokerCombinationCount - 1; c >= 0; --c) {
        const std::uint32_t count = hold.finals[static_cast<std::size_t>(c)];
        if (count == 0) continue;
        text += first ? " " : ", ";
        first = false;
        text += std::string(CombinationName(static_cast<PokerCombination>(c))) + " " + std::to_string(count);
    }
    return text;
}

// Prints the holds in the order the analysis gives them and numbers them from 1; nothing is sorted
// here, so "best first" in the heading rests on that order.
void WriteHandText(const PokerHoldAnalysis& analysis, std::ostream& out) {
    out << "Cards:";
    for (int box = 1; box <= 5; ++box) {
        const TCardCode code = analysis.shown[static_cast<std::size_t>(box - 1)];
        out << "  " << box << " " << CardText(code) << " (" << static_cast<int>(code) << ")";
    }
    out << "\nThe 32 holds, best first: expected payout per unit bet over the " << analysis.unseen
        << " unseen cards.\n\n";
    out << "  #  Hold       Cards            EV            Fraction\n";
    for (std::size_t i = 0; i < analysis.holds.size(); ++i) {
        const PokerHold& hold = analysis.holds[i];
        // Boxes that are not held get dots of the same width as a box number or a two-character
        // card, which keeps the columns aligned. With boxes 1 and 3 held, the first column reads
        // "1 . 3 . .".
        std::string boxes;
        std::string cards;
        for (int box = 1; box <= 5; ++box) {
            const char* space = box == 1 ? "" : " ";
            boxes += space + (hold.Holds(box) ? std::to_string(box) : std::string("."));
            cards += space + (hold.Holds(box) ? CardText(analysis.shown[static_cast<std::size_t>(box - 1)]) : std::string(".."));
        }
        // setw covers only the next item written, so the rank and the payout each need their own.
        // Width 13 fits ten decimals, the point and two digits before it; a longer value is not
        // cut but pushes the fraction to the right.
        out << std::setw(3) << i + 1 << "  " << boxes << "  " << cards << "  " << std::setw(13)
            << DecimalText(hold.Ev(), kEvPlaces) << "  " << FractionText(hold.Ev()) << "\n"
            << "     " << CountsText(hold) << "\n";
    }
}

// Writes one member, so the caller must have an object open and be between members.
void WritePayTableJson(JsonWriter& json) {
    json.Key("pay_table").BeginArray();
    for (int c = 1; c < kPokerCombinationCount; ++c) {
        const auto combination = static_cast<PokerCombination>(c);
        json.BeginObject(kLine)
            .Field("combination", CombinationName(combination))
            .Field("multiplier", PokerMultiplier(combination))
            .EndObject();
    }
    json.EndArray();
}

// `positions`, `cards` and `codes` run in parallel, in box order, and are empty arrays for the
// hold that keeps nothing. The payout goes out twice: `ev` as a string with the exact fraction,
// `ev_decimal` as the nearest a double gives.
void WriteHandJson(const PokerHoldAnalysis& analysis, std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject().Field("command", "poker").Field("mode", "hand");
    json.Key("cards").BeginArray();
    for (int box = 1; box <= 5; ++box) {
        const TCardCode code = analysis.shown[static_cast<std::size_t>(box - 1)];
        json.BeginObject(kLine).Field("position", box).Field("code", code).Field("card", CardText(code)).EndObject();
    }
    json.EndArray();
    json.Field("unseen", analysis.unseen);
    WritePayTableJson(json);
    json.Key("holds").BeginArray();
    for (std::size_t i = 0; i < analysis.holds.size(); ++i) {
        const PokerHold& hold = analysis.holds[i];
        json.BeginObject().Field("rank", i + 1).Field("held", hold.held);
        json.Key("positions").BeginArray(kLine);
        // Number takes an int64_t or a double, and a plain int converts equally well to either, so
        // the call would be ambiguous without the explicit int64_t. The codes below are converted
        // in the same way.
        for (int box = 1; box <= 5; ++box)
            if (hold.Holds(box)) json.Number(std::int64_t{box});
        json.EndArray();
        json.Key("cards").BeginArray(kLine);
        for (int box = 1; box <= 5; ++box)
            if (hold.Holds(box)) json.String(CardText(analysis.shown[static_cast<std::size_t>(box - 1)]));
        json.EndArray();
        json.Key("codes").BeginArray(kLine);
        for (int box = 1; box <= 5; ++box)
            if (hold.Holds(box)) json.Number(std::int64_t{analysis.shown[static_cast<std::size_t>(box - 1)]});
        json.EndArray();
        json.Field("ev", FractionText(hold.Ev())).Field("ev_decimal", hold.Ev().ToDouble());
        json.Field("draws", hold.draws);
        json.Key("finals").BeginArray();
        // Every combination is written, zero counts included and lowest first, so readers find the
        // same entries in each hold. CountsText, by contrast, drops the zeros and runs from the
        // top.
        for (int c = 0; c < kPokerCombinationCount; ++c) {
            const std::uint32_t count = hold.finals[static_cast<std::size_t>(c)];
            json.BeginObject(kLine)
                .Field("combination", CombinationName(static_cast<PokerCombination>(c)))
                .Field("count", count)
                .Field("probability", FractionText(PokerFraction(count, hold.draws)))
                .Field("probability_decimal", PokerFraction(count, hold.draws).ToDouble())
                .EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
}

// --- the whole game ---

class ProgressBar {
public:
    // Keeps a reference to the stream, which must outlive the bar. The fields have no lock, so
    // calls must come one at a time.
    explicit ProgressBar(std::ostream& err) : err_(err) {}
    ~ProgressBar() {
        // Blanks the line and returns the cursor to its start, if anything was drawn. The text
        // around the 40 cells takes 20 characters besides the tool's name, so the extra 40 spaces
        // cover a name of up to 20.
        if (shown_) err_ << '\r' << std::string(kWidth + 40, ' ') << '\r' << std::flush;
    }
    void operator()(std::uint64_t done, std::uint64_t total) {
        // The max keeps a total of zero from dividing by zero. The division rounds down, so 999 of
        // 1000 is still 99 and 100 shows only when the work is done.
        const auto percent = static_cast<int>(done * 100 / std::max<std::uint64_t>(total, 1));
        // Redraws only when the whole percentage changes, however often progress is reported;
        // shown_ lets the first call through.
        if (shown_ && percent == percent_) return;
        shown_ = true;
        percent_ = percent;
        // Rounds down too: 99 percent fills 39 of 40 cells. `done` must not exceed `total`, or the
        // count of dots below would go negative and turn into a huge size.
        const int filled = percent * kWidth / 100;
        err_ << '\r' << kToolName << ": whole game [" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << std::setw(3) << percent << "%"
             << std::flush;
    }

private:
    static constexpr int kWidth = 40;
    std::ostream& err_;
    bool shown_ = false;
    int percent_ = -1;
};

struct Game {
    PokerGameResult result;
    int threads = 0;
    double seconds = 0;
};

// std::left stays in force on a stream until changed, so std::right is put back after the name;
// the width of 17 lapses by itself.
void WriteChancesText(const std::array<PokerFraction, kPokerCombinationCount>& chances, std::ostream& out) {
    for (int c = kPokerCombinationCount - 1; c >= 0; --c) {
        const PokerFraction& chance = chances[static_cast<std::size_t>(c)];
        out << "  " << std::left << std::setw(17) << CombinationName(static_cast<PokerCombination>(c)) << std::right
            << DecimalText(chance, kChancePlaces) << "  " << FractionText(chance) << "\n";
    }
}

void WriteGameText(const Game& game, std::ostream& out) {
    const PokerGameResult& r = game.result;
    // Formatted in a stream of its own so that std::fixed and the two decimals do not stick to
    // `out`, which belongs to the caller.
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(2) << game.seconds;
    out << "Jacks or Better, the whole game; pay per unit bet: " << PayTableText() << ".\n"
        << r.deals << " deals, " << r.classes << " analysed (one of each suit class), " << game.threads
        << (game.threads == 1 ? " thread, " : " threads, ") << seconds.str() << " s.\n\n"
        << "Best play: return " << DecimalText(r.bestReturn, kChancePlaces) << " = " << FractionText(r.bestReturn)
        << "\nFinal combination under best play:\n";
    WriteChancesText(r.bestFinals, out);
    out << "\nNever drawing: return " << DecimalText(r.standReturn, kChancePlaces) << " = "
        << FractionText(r.standReturn) << "\nDealt combination:\n";
    WriteChancesText(r.standFinals, out);
}

// Writes one complete member for one way of playing and leaves the enclosing object open, so
// WriteGameJson can call it twice in a row.
void WritePlayJson(JsonWriter& json, std::string_view key, const PokerFraction& value,
                   const std::array<PokerFraction, kPokerCombinationCount>& chances) {
    json.Key(key).BeginObject().Field("return", FractionText(value)).Field("return_decimal", value.ToDouble());
    json.Key("finals").BeginArray();
    for (int c = 0; c < kPokerCombinationCount; ++c) {
        const PokerFraction& chance = chances[static_cast<std::size_t>(c)];
        json.BeginObject(kLine)
            .Field("combination", CombinationName(static_cast<PokerCombination>(c)))
            .Field("probability", FractionText(chance))
            .Field("probability_decimal", chance.ToDouble())
            .EndObject();
    }
    json.EndArray().EndObject();
}

void WriteGameJson(const Game& game, std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject().Field("command", "poker").Field("mode", "game");
    json.Field("deals", game.result.deals).Field("suit_classes", game.result.classes);
    json.Field("threads", game.threads).Field("seconds", game.seconds);
    WritePayTableJson(json);
    WritePlayJson(json, "best_play", game.result.bestReturn, game.result.bestFinals);
    WritePlayJson(json, "never_draw", game.result.standReturn, game.result.standFinals);
    json.EndObject();
}

// The command, its complaints about the line thrown where they are found.
int Run(const CommandArgs& args, std::ostream& out, std::ostream& err) {
    const Options options = ParseOptions(args);
    // Help comes before the checks on combinations, so "--game --strategy --help" prints the help
    // instead of a complaint.
    if (options.help) {
        WriteHelp(out);
        return kExitOk;
    }

    // These checks come before any calculation, so a contradictory line fails at once and not
    // after a long run.
    if (options.strategy && options.game) throw BadCommandLine("--strategy and --game are two different answers; ask for one");
    if (options.everyDeal && !options.strategy) throw BadCommandLine("--every-deal goes with --strategy only");
    if (options.strategy) {
        const int threads = options.threads.value_or(DefaultThreads());
        if (options.everyDeal) {
            if (!options.cards.empty())
                throw BadCommandLine("--every-deal takes no cards, but " + Quoted(options.cards.front()) + " was given");
            if (options.json) throw BadCommandLine("--every-deal writes text lines, not --json");
            WriteStrategyDeals(threads, out);
            return kExitOk;
        }
        // No cards means the whole chart. Any other number goes on to ParseHand, which insists on
        // five.
        if (options.cards.empty()) {
            WriteStrategyChart(threads, options.json, out);
            return kExitOk;
        }
        // WriteStrategyHand takes no thread count, so the option is refused here instead of being
        // silently ignored.
        if (options.threads) throw BadCommandLine("--threads goes with --game, --strategy alone or --every-deal, not with cards");
        WriteStrategyHand(ParseHand(options.cards), options.json, out);
        return kExitOk;
    }

    if (options.game) {
        if (!options.cards.empty()) throw BadCommandLine("--game takes no cards, but " + Quoted(options.cards.front()) + " was given");
        Game game;
        game.threads = options.threads.value_or(DefaultThreads());
        // The clock starts before the draw table is built, so the reported seconds cover the table
        // as well as the play. It is a steady clock, which a change of the system time does not
        // disturb.
        const auto start = std::chrono::steady_clock::now();
        {
            const PokerDrawTable table(PokerDeck::Full(), game.threads);
            // The bar's carriage returns suit only a terminal. Its scope ends with this branch, so
            // its line is wiped before the results are written. std::ref passes this very bar; a
            // copy would keep its own percentage and wipe the line at its own end.
            if (IsTerminal(err)) {
                ProgressBar bar(err);
                game.result = PlayWholePokerGame(table, game.threads, std::ref(bar));
            } else {
                game.result = PlayWholePokerGame(table, game.threads);
            }
        }
        game.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (options.json) WriteGameJson(game, out);
        else WriteGameText(game, out);
        return kExitOk;
    }

    // Only the single-hand mode gets this far, since the strategy and game branches return. As
    // above, a thread count is refused where nothing would use it.
    if (options.threads) throw BadCommandLine("--threads goes with --game or --strategy only");
    // ParseHand would also refuse an empty list, but only by counting cards; this message names
    // the other modes as well.
    if (options.cards.empty()) throw BadCommandLine("poker needs five cards or --game, or --strategy");
    const PokerHoldAnalysis analysis = AnalysePokerHolds(ParseHand(options.cards));
    if (options.json) WriteHandJson(analysis, out);
    else WriteHandText(analysis, out);
    return kExitOk;
}

}  // namespace

// Catches BadCommandLine only; other exceptions pass to the caller. The help hint is joined on
// after a semicolon, so the messages thrown above are written without a full stop.
int RunPokerCommand(const CommandArgs& args, std::ostream& out, std::ostream& err) {
    try {
        return Run(args, out, err);
    } catch (const BadCommandLine& bad) {
        return BadInput(err, std::string(bad.what()) + "; try '" + std::string(kToolName) + " poker --help'");
    }
}

}  // namespace zolvena::odds
