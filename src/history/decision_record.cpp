/*
 * Prices decisions in dollars, ranks the costly ones, judges practice answers and writes a
 * decision's situation as text. The ranking and the practice verdict share the threshold
 * kLeastCost, and a cost exactly at it counts as a mistake in both, unless the practice choice is
 * flagged as exactly the best.
 */
#include "history/decision_record.h"

#include <algorithm>
#include <charconv>

#include "history/hand_record.h"

namespace zolvena::history {

// Values are per dollar of the bet: a best of 0.50 against a chosen 0.25 at a bet of 100 costs 25.
double CostAt(const DecisionRecord& decision, std::int64_t bet) {
    return (decision.bestValue - decision.chosenValue) * static_cast<double>(bet);
}

std::string CountsText(const odds::Counts& counts) {
    std::string text;
    for (const int count : counts) {
        if (!text.empty()) text += ' ';
        text += std::to_string(count);
    }
    return text;
}

std::optional<odds::Counts> ParseCounts(std::string_view text) {
    odds::Counts counts{};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != ' ') return std::nullopt;
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, counts[i]);
        // from_chars accepts a minus sign, so negative counts are refused here; it skips no
        // spaces, so a doubled space fails too.
        if (error != std::errc{} || counts[i] < 0) return std::nullopt;
        at = next;
    }
    // An eleventh count or a trailing space makes the whole text invalid.
    if (at != end) return std::nullopt;
    return counts;
}

std::string SituationKey(const DecisionRecord& decision) {
    // The cards held stay out of the key, so the same deal shares one key whatever was kept.
    if (!IsBlackJack(decision)) return std::string(kPokerName) + ' ' + CardsText(decision.cards);
    return std::string(kBlackJackName) + ' ' + std::to_string(decision.dealer) + '|' + CardsText(decision.cards) +
           '|' + CountsText(decision.seen) + '|' + CountsText(decision.shoe) + '|' +
           (decision.doubleAllowed ? '1' : '0');
}

std::vector<Mistake> RankMistakes(std::vector<Mistake> mistakes, std::size_t most) {
    // Written as a negation so that a NaN cost is dropped too; it would break the ordering the
    // sorts below rely on.
    std::erase_if(mistakes, [](const Mistake& m) { return !(m.cost >= kLeastCost); });
    const auto before = [](const Mistake& a, const Mistake& b) {
        if (a.cost != b.cost) return a.cost > b.cost;
        if (a.playedAt != b.playedAt) return a.playedAt > b.playedAt;
        if (a.handId != b.handId) return a.handId > b.handId;
        return a.step < b.step;
    };
    if (mistakes.size() > most) {
        std::partial_sort(mistakes.begin(), mistakes.begin() + static_cast<std::ptrdiff_t>(most), mistakes.end(),
                          before);
        mistakes.resize(most);
    } else {
        std::sort(mistakes.begin(), mistakes.end(), before);
    }
    return mistakes;
}

PracticeVerdict JudgePractice(double best, double chosen, bool exactlyBest, std::int64_t bet) {
    const double cost = exactlyBest ? 0.0 : std::max(0.0, (best - chosen) * static_cast<double>(bet));
    return {exactlyBest || cost < kLeastCost, cost};
}

}  // namespace zolvena::history
