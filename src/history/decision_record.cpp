/*
 * Turns a decision into a text key and back, and puts a price on choices in dollars at a bet. A
 * key holds only what the player faced, so two hands with the same cards and counts share it
 * whatever was chosen. Parsing is strict and all or nothing: one malformed part gives no result.
 * Ranking and judging share the threshold kLeastCost, so a loss too small to be listed as a
 * mistake also passes as a best answer in practice.
 */
#include "history/decision_record.h"

#include <algorithm>
#include <charconv>

#include "history/hand_record.h"

namespace zolvena::history {

// Values are per dollar, so best 0.10 against chosen 0.05 at a bet of 100 costs 5. Not clamped: a
// chosen value above the best gives a negative cost.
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
        // from_chars skips no spaces and takes no plus sign, so a doubled space or an empty text
        // fails here.
        const auto [next, error] = std::from_chars(at, end, counts[i]);
        if (error != std::errc{} || counts[i] < 0) return std::nullopt;
        at = next;
    }
    // Anything after the last count, an eleventh one included, rejects the text.
    if (at != end) return std::nullopt;
    return counts;
}

std::string SituationKey(const DecisionRecord& decision) {
    if (!IsBlackJack(decision)) return std::string(kPokerName) + ' ' + CardsText(decision.cards);
    return std::string(kBlackJackName) + ' ' + std::to_string(decision.dealer) + '|' + CardsText(decision.cards) +
           '|' + CountsText(decision.seen) + '|' + CountsText(decision.shoe) + '|' +
           (decision.doubleAllowed ? '1' : '0');
}

std::optional<DecisionRecord> ParseSituationKey(std::string_view key) {
    DecisionRecord decision;
    // On a match this also cuts the name and its space off key, so what follows parses only the
    // rest.
    const auto after = [&key](std::string_view name) {
        const bool starts = key.size() > name.size() && key.substr(0, name.size()) == name && key[name.size()] == ' ';
        if (starts) key.remove_prefix(name.size() + 1);
        return starts;
    };
    if (after(kPokerName)) {
        const std::optional<Cards> cards = ParseCards(key);
        if (!cards) return std::nullopt;
        decision.cards = *cards;
        return decision;
    }
    if (!after(kBlackJackName)) return std::nullopt;
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t bar = key.find('|');
        // Without a further bar, find gives npos and substr takes the whole rest, so the last part
        // is stored before the loop ends.
        parts.push_back(key.substr(0, bar));
        if (bar == std::string_view::npos) break;
        key.remove_prefix(bar + 1);
    }
    if (parts.size() != 5) return std::nullopt;
    const std::optional<Cards> dealer = ParseCards(parts[0]);
    const std::optional<Cards> cards = ParseCards(parts[1]);
    const std::optional<odds::Counts> seen = ParseCounts(parts[2]);
    const std::optional<odds::Counts> shoe = ParseCounts(parts[3]);
    if (!dealer || dealer->size() != 1 || !cards || !seen || !shoe || (parts[4] != "0" && parts[4] != "1"))
        return std::nullopt;
    decision.dealer = dealer->front();
    decision.cards = *cards;
    decision.seen = *seen;
    decision.shoe = *shoe;
    decision.doubleAllowed = parts[4] == "1";
    return decision;
}

std::vector<Mistake> RankMistakes(std::vector<Mistake> mistakes, std::size_t most) {
    // Written as a negated >= so that a NaN cost is dropped too; it would break the ordering the
    // sorts rely on.
    std::erase_if(mistakes, [](const Mistake& m) { return !(m.cost >= kLeastCost); });
    const auto before = [](const Mistake& a, const Mistake& b) {
        if (a.cost != b.cost) return a.cost > b.cost;
        if (a.playedAt != b.playedAt) return a.playedAt > b.playedAt;
        if (a.handId != b.handId) return a.handId > b.handId;
        return a.step < b.step;
    };
    // Only the rows kept need ordering; the tail stays unsorted and is cut off.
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
    // With exactlyBest, rounding noise between two equal choices cannot show up as a cost.
    const double cost = exactlyBest ? 0.0 : std::max(0.0, (best - chosen) * static_cast<double>(bet));
    return {exactlyBest || cost < kLeastCost, cost};
}

}  // namespace zolvena::history
