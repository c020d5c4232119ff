/*
 * Finds the chart line that applies to five shown cards and turns it into advice. With an analysis
 * at hand, the line's hold is then valued by ValueHold against the best one; without it the
 * verdict stays kNotValued and the cost 0.
 */
#include "advice/chart_advice.h"

#include <stdexcept>

#include "advice/choice_value.h"

namespace zolvena::advice {

std::optional<ChartAdvice> AdviseByChart(const std::array<TCardCode, 5>& shown,
                                         const odds::PokerHoldAnalysis* analysis, odds::PokerChart chart) {
    odds::PokerChartChoice choice;
    try {
        choice = odds::ApplyPokerChart(chart, shown);
    } catch (const std::invalid_argument&) {
        return std::nullopt;  // no five different cards, or a chart with no last line
    }
    ChartAdvice advice;
    advice.line = choice.line;
    advice.name = odds::PokerPatternName(chart[static_cast<std::size_t>(choice.line - 1)]);
    advice.hold = choice.boxes;
    if (analysis == nullptr) return advice;
    if (analysis->shown != shown) throw std::invalid_argument("the holds valued are of other cards");

    const ChoiceValue value = ValueHold(*analysis, advice.hold);
    // The cost is filled in only here, so a hold that ties with the best never shows one.
    if (!value.isBest) {
        advice.verdict = ChartVerdict::kException;
        advice.cost = value.Cost();
    } else {
        advice.verdict = analysis->holds.front().boxes == advice.hold ? ChartVerdict::kBest : ChartVerdict::kAsGood;
    }
    return advice;
}

}  // namespace zolvena::advice
