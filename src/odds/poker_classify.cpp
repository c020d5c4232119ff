/*
 * Fills the look-up tables behind PokerClassifier, once per process. The constructor first gives
 * each card its key, then walks every possible rank multiset, has NameRanks name it and stores the
 * answer at the sum of its rank keys. Classify and FromKeys afterwards only add keys and read a
 * byte, so the key layout and nibble order here must match what FromKeys unpacks.
 */
#include "poker_classify.h"

#include <algorithm>
#include <stdexcept>


namespace zolvena::odds {

namespace {

// Each the least value above the one before that keeps every five-rank sum
// apart; the build checks it.
constexpr std::array<std::uint32_t, 13> kRankKeys = {0,    1,     5,     22,    94,    312,  992,
                                                     2422, 5624, 12522, 19998, 43258, 79415};
// The largest sum is four aces and a king, 4 x 79415 + 43258 = 360918; one more makes it a valid
// index.
constexpr std::uint32_t kRankSums = 4 * kRankKeys[12] + kRankKeys[11] + 1;

// The combination of five ranks (1..13, ascending), with and without one suit.
std::pair<PokerCombination, PokerCombination> NameRanks(const std::array<int, 5>& ranks) {
    std::array<int, 14> count{};
    for (const int rank : ranks) ++count[static_cast<std::size_t>(rank)];
    // In descending order the two largest counts settle every hand with a repeated rank: 3 and 2
    // is a full house, 2 and 2 two pair.
    std::array<int, 14> sorted = count;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    using enum PokerCombination;
    // A repeated rank rules out a single suit, so both halves carry the same name here and below.
    if (sorted[0] == 4) return {kFourOfAKind, kFourOfAKind};
    if (sorted[0] == 3) return sorted[1] == 2 ? std::pair{kFullHouse, kFullHouse} : std::pair{kThreeOfAKind, kThreeOfAKind};
    if (sorted[0] == 2) {
        if (sorted[1] == 2) return {kTwoPair, kTwoPair};
        const int pairRank = *std::find_if(ranks.begin(), ranks.end(),
                                           [&](int rank) { return count[static_cast<std::size_t>(rank)] == 2; });
        const auto pair = pairRank >= kRankJack ? kJacksOrBetter : kNothing;
        return {pair, pair};
    }
    // The ace is high only, so five ranks in a row are exactly a span of four.
    if (ranks[4] - ranks[0] == 4) return {kStraight, ranks[4] == kRankAce ? kRoyalFlush : kStraightFlush};
    // A, 2, 3, 4, 5 ends here too: its ranks 1, 2, 3, 4 and 13 span twelve.
    return {kNothing, kFlush};
}

}  // namespace

const PokerClassifier& PokerClassifier::Instance() {
    static const PokerClassifier instance;
    return instance;
}

// 0xFF marks a free slot. No real entry equals it, as each nibble holds at most 9.
PokerClassifier::PokerClassifier() : byRanks_(kRankSums, 0xFF) {
    for (int index = 0; index < 52; ++index) {
        const TCardCode code = CardAtIndex(index);
        // Suit counters start at bits 32, 36, 40 and 44; five cards raise one to 5 at most, so
        // none carries into its neighbour.
        const Key key = kRankKeys[static_cast<std::size_t>(CardRank(code) - 1)] |
                        (Key{1} << (32 + 4 * (CardSuit(code) - 1)));
        byIndex_[static_cast<std::size_t>(index)] = key;
        byCode_[code] = key;
    }
    std::array<int, 5> ranks{};
    for (ranks[0] = 1; ranks[0] <= 13; ++ranks[0])
        for (ranks[1] = ranks[0]; ranks[1] <= 13; ++ranks[1])
            for (ranks[2] = ranks[1]; ranks[2] <= 13; ++ranks[2])
                for (ranks[3] = ranks[2]; ranks[3] <= 13; ++ranks[3])
                    for (ranks[4] = ranks[3]; ranks[4] <= 13; ++ranks[4]) {
                        if (ranks[0] == ranks[4]) continue;  // five of a rank: no such hand
                        std::uint32_t sum = 0;
                        for (const int rank : ranks) sum += kRankKeys[static_cast<std::size_t>(rank - 1)];
                        const auto [plain, suited] = NameRanks(ranks);
                        const auto entry =
                            static_cast<std::uint8_t>(static_cast<unsigned>(plain) | static_cast<unsigned>(suited) << 4);
                        // A taken slot means two multisets share a sum, and one would silently be
                        // named as the other.
                        if (byRanks_[sum] != 0xFF) throw std::logic_error("rank keys do not keep the sums apart");
                        byRanks_[sum] = entry;
                    }
}

}  // namespace zolvena::odds
