/*
 * Writes the strategy chart in three forms: its lines with their return over the deals, its choice
 * for one hand beside the best hold, and a plain line for each listed deal. Each function fetches
 * the chart anew and leaves the playing and valuing to the poker library, so the code here only
 * formats and subtracts. A hold is a bit mask throughout, with bit 0 for box 1, and chart lines
 * are numbered from 1.
 */
#include "poker_strategy_output.h"

#include <iomanip>
#include <string>

#include "odds/card_text.h"
#include "odds/cli/json_writer.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"

namespace zolvena::odds {

namespace {

constexpr auto kLine = JsonWriter::Layout::kLine;
constexpr int kReturnPlaces = 12;
constexpr int kEvPlaces = 10;

// "1 2 3 . ." and "Ts Js Qs .. .."
std::string BoxesText(std::uint8_t boxes) {
    std::string text;
    // The shift binds tighter than the &, so each step tests one bit. A mask of 19, binary 10011,
    // gives "1 2 . . 5".
    for (int box = 1; box <= 5; ++box)
        text += (box == 1 ? "" : " ") + ((boxes >> (box - 1) & 1u) != 0 ? std::to_string(box) : std::string("."));
    return text;
}

// Reads the same mask as BoxesText, but with the box counted from 0 so that it also indexes the
// hand.
std::string HeldText(const std::array<TCardCode, 5>& hand, std::uint8_t boxes) {
    std::string text;
    for (std::size_t box = 0; box < 5; ++box)
        text += (box == 0 ? "" : " ") + ((boxes >> box & 1u) != 0 ? CardText(hand[box]) : std::string(".."));
    return text;
}

// The caller names both keys, so one object can carry the chart's hold and the best one. The
// writer must be inside an open object; a mask of 0 gives two empty arrays.
void WriteHoldJson(JsonWriter& json, std::string_view positions, std::string_view codes,
                   const std::array<TCardCode, 5>& hand, std::uint8_t boxes) {
    json.Key(positions).BeginArray(kLine);
    for (int box = 1; box <= 5; ++box)
        if ((boxes >> (box - 1) & 1u) != 0) json.Number(std::int64_t{box});
    json.EndArray();
    json.Key(codes).BeginArray(kLine);
    for (std::size_t box = 0; box < 5; ++box)
        if ((boxes >> box & 1u) != 0) json.Number(std::int64_t{hand[box]});
    json.EndArray();
}

// Subtracts over the product of the denominators: 1/2 - 1/3 becomes (1 * 3 - 1 * 2) / (2 * 3) =
// 1/6. Equal values give a numerator of 0 even when written differently, which the test of the
// cost in WriteStrategyHand relies on.
PokerFraction Minus(const PokerFraction& a, const PokerFraction& b) {
    return {a.Numerator() * b.Denominator() - b.Numerator() * a.Denominator(), a.Denominator() * b.Denominator()};
}

}  // namespace

void WriteStrategyChart(int threads, bool json, std::ostream& out) {
    const PokerChart chart = PokerStrategyChart();
    const PokerDrawTable table(PokerDeck::Full(), threads);
    // lineDeals and lineLoss run parallel to the chart, so one index serves all three.
    const PokerChartResult result = PlayPokerChart(table, chart, threads);
    if (json) {
        JsonWriter writer(out);
        writer.BeginObject().Field("command", "poker").Field("mode", "strategy");
        writer.Key("lines").BeginArray();
        for (std::size_t i = 0; i < chart.size(); ++i)
            writer.BeginObject(kLine)
                .Field("line", i + 1)
                .Field("name", PokerPatternName(chart[i]))
                .Field("deals", result.lineDeals[i])
                .Field("loss", FractionText(result.lineLoss[i]))
                .Field("loss_decimal", result.lineLoss[i].ToDouble())
                .EndObject();
        writer.EndArray();
        writer.Field("deals", result.deals).Field("suit_classes", result.classes);
        writer.Field("return", FractionText(result.chartReturn)).Field("return_decimal", result.chartReturn.ToDouble());
        writer.Field("best_play_return", FractionText(result.bestReturn))
            .Field("best_play_return_decimal", result.bestReturn.ToDouble());
        writer.Field("loss", FractionText(result.loss)).Field("loss_decimal", result.loss.ToDouble());
        writer.EndObject();
        return;
    }
    out << "The strategy chart of Jacks or Better as the table pays it: the first line that the\n"
        << "dealt cards contain says what to hold.\n\n";
    // Printed from 1, to match the line numbers that the other two forms take from choice.line.
    for (std::size_t i = 0; i < chart.size(); ++i)
        out << std::setw(4) << i + 1 << "  " << PokerPatternName(chart[i]) << "\n";
    out << "\nEvery one of the " << result.deals << " deals played by the chart (" << result.classes
        << " suit classes):\n"
        << "  chart      " << DecimalText(result.chartReturn, kReturnPlaces) << " = " << FractionText(result.chartReturn) << "\n"
        << "  best play  " << DecimalText(result.bestReturn, kReturnPlaces) << " = " << FractionText(result.bestReturn) << "\n"
        << "  loss       " << DecimalText(result.loss, kReturnPlaces) << " = " << FractionText(result.loss) << "\n";
}

void WriteStrategyHand(const std::array<TCardCode, 5>& hand, bool json, std::ostream& out) {
    const PokerChart chart = PokerStrategyChart();
    const PokerChartChoice choice = ApplyPokerChart(chart, hand);
    const PokerHoldAnalysis analysis = AnalysePokerHolds(hand);
    // Relies on the analysis listing the best hold first.
    const PokerHold& best = analysis.holds.front();
    // Starts at the best hold so that the pointer is valid before the search; the hold with the
    // chart's boxes then takes its place.
    const PokerHold* mine = &best;
    for (const PokerHold& hold : analysis.holds)
        if (hold.boxes == choice.boxes) mine = &hold;
    // Best minus chart, so the cost is a loss written as a positive number, or 0.
    const PokerFraction cost = Minus(best.Ev(), mine->Ev());
    // choice.line counts from 1, the chart's index from 0.
    const std::string name = PokerPatternName(chart[static_cast<std::size_t>(choice.line - 1)]);
    if (json) {
        JsonWriter writer(out);
        writer.BeginObject().Field("command", "poker").Field("mode", "strategy_hand");
        writer.Key("cards").BeginArray();
        for (int box = 1; box <= 5; ++box) {
            const TCardCode code = hand[static_cast<std::size_t>(box - 1)];
            writer.BeginObject(kLine).Field("position", box).Field("code", code).Field("card", CardText(code)).EndObject();
        }
        writer.EndArray();
        writer.Field("line", choice.line).Field("name", name);
        WriteHoldJson(writer, "positions", "codes", hand, choice.boxes);
        writer.Field("ev", FractionText(mine->Ev())).Field("ev_decimal", mine->Ev().ToDouble());
        WriteHoldJson(writer, "best_positions", "best_codes", hand, best.boxes);
        writer.Field("best_ev", FractionText(best.Ev())).Field("best_ev_decimal", best.Ev().ToDouble());
        writer.Field("cost", FractionText(cost)).Field("cost_decimal", cost.ToDouble());
        writer.EndObject();
        return;
    }
    out << "Cards:";
    for (int box = 1; box <= 5; ++box) {
        const TCardCode code = hand[static_cast<std::size_t>(box - 1)];
        out << "  " << box << " " << CardText(code) << " (" << static_cast<int>(code) << ")";
    }
    out << "\nChart line " << choice.line << ": " << name << "\n"
        << "  chart's hold  " << BoxesText(choice.boxes) << "  " << HeldText(hand, choice.boxes) << "  EV "
        << DecimalText(mine->Ev(), kEvPlaces) << " = " << FractionText(mine->Ev()) << "\n"
        << "  best hold     " << BoxesText(best.boxes) << "  " << HeldText(hand, best.boxes) << "  EV "
        << DecimalText(best.Ev(), kEvPlaces) << " = " << FractionText(best.Ev()) << "\n";
    // The fraction is compared, not its decimal, so a tiny loss is not taken for none. A tie may
    // well be between two different holds.
    if (cost.Numerator() == 0) out << "The chart's hold is worth as much as the best.\n";
    else out << "Following the chart here costs " << DecimalText(cost, kEvPlaces) << " = " << FractionText(cost) << " per unit bet.\n";
}

void WriteStrategyDeals(int threads, std::ostream& out) {
    const std::vector<PokerChartDeal> deals = PokerChartDeals(PokerDeck::Full(), PokerStrategyChart(), threads);
    std::string text;
    // An estimate of 40 characters a line, to save repeated growth; a longer text still fits.
    text.reserve(deals.size() * 40);
    for (const PokerChartDeal& deal : deals) {
        for (const TCardCode code : deal.cards) text += std::to_string(code) + ' ';
        text += std::to_string(deal.weight) + ' ' + std::to_string(deal.choice.line) + ' ';
        // The dash keeps eight fields on each line when nothing is held, so a reader can split at
        // the spaces. Otherwise the boxes are joined by commas: mask 22, binary 10110, gives
        // "2,3,5".
        if (deal.choice.boxes == 0) text += '-';
        bool first = true;
        for (int box = 1; box <= 5; ++box)
            if ((deal.choice.boxes >> (box - 1) & 1u) != 0) {
                if (!first) text += ',';
                first = false;
                text += std::to_string(box);
            }
        text += '\n';
    }
    out << text;
}

}  // namespace zolvena::odds
