/*
 * Turns a seed into an endless run of played hands, one row at a time. Next() first moves the
 * clock, which may open a new session with a new bet, then lets Poker() or BlackJack() play a hand
 * with that bet, and last adds the player, the time and the running money. The clock must move
 * first, because it sets the bet the games read. One random generator feeds every choice, so
 * adding, removing or reordering a draw changes the rows that follow.
 */
#pragma once
// A made-up but lifelike history for benchmarks and for looking at: poker
// hands dealt from a shuffled deck, the pairs and high cards kept, drawn and
// named by EvaluatePokerHand; Black Jack games dealt from a shoe and played
// by a few plain rules, settled as the table does. Sessions of a few dozen
// hands on different days. The expected values are plausible, not exact:
// most choices are the best one, a few cost something.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "blackjack/hand_score.h"
#include "history/hand_record.h"
#include "poker/evaluate.h"
#include "poker/poker_table.h"

namespace zolvena::testing {

// One generator is one continuous history: clock, session and money carry over between calls, so a
// second Rows() goes on where the first stopped.
class HistoryGenerator {
public:
    HistoryGenerator(std::string player, std::uint32_t seed, std::int64_t money = 5000)
        : player_(std::move(player)), random_(seed), money_(money) {}

    // Two hands of poker for each Black Jack game, on average.
    history::HandRecord Next() {
        NextTime();
        history::HandRecord row = std::uniform_int_distribution<int>(0, 2)(random_) == 0 ? BlackJack() : Poker();
        row.player = player_;
        row.playedAt = time_;
        // paid includes the returned stake, so the stake comes off here: a bet of 50 that pays 100
        // adds 50, and one that pays 50 adds nothing.
        money_ += row.paid - history::Staked(row);
        // The balance is replaced before it is stored, so moneyAfter is above zero in every row,
        // but in such a row it does not follow from the row before.
        if (money_ <= 0) money_ = 5000;  // "Начать заново"
        row.moneyAfter = money_;
        return row;
    }

    std::vector<history::HandRecord> Rows(int count) {
        std::vector<history::HandRecord> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) rows.push_back(Next());
        return rows;
    }

private:
    using Deck = std::vector<TCardCode>;

    Deck Shuffled() {
        Deck deck;
        for (int rank = 1; rank <= 13; ++rank)
            for (int suit = 1; suit <= 4; ++suit) deck.push_back(MakeCard(rank, suit));
        std::shuffle(deck.begin(), deck.end(), random_);
        return deck;
    }

    void NextTime() {
        using namespace std::chrono;
        // A zero time means no row yet, and the short circuit then leaves left_ alone. With left_
        // set to 20 the session has 20 rows: the 21st call counts down to 0 and opens the next.
        if (time_ == sys_seconds{} || --left_ <= 0) {  // a new session, a day or two later
            // floor drops the time of day, so a later session starts one to three days on, between
            // 17 and 21 hours. The longest, 120 rows 40 seconds apart, lasts 80 minutes and cannot
            // cross midnight, so time only moves forward.
            time_ = time_ == sys_seconds{} ? sys_days{year{2024} / March / 1} + hours{18}
                                           : floor<days>(time_) + days{1 + Uniform(0, 2)} + hours{17 + Uniform(0, 4)};
            left_ = Uniform(20, 120);
            // From 10 to 100 in tens and fixed for the session. An even bet keeps the halves paid
            // in BlackJack() exact in whole numbers.
            bet_ = std::int64_t{10} * Uniform(1, 10);
        }
        time_ += seconds{Uniform(6, 40)};
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Zero nine times in ten. It is subtracted from the best value, so the chosen one is never
    // above it.
    double Mistake() {
        return Uniform(0, 9) == 0 ? std::uniform_real_distribution<double>(0.01, 0.4)(random_) : 0.0;
    }

    history::HandRecord Poker() {
        history::HandRecord row;
        row.game = history::Game::Poker;
        row.bet = bet_;
        Deck deck = Shuffled();
        std::array<TCardCode, 5> hand{};
        std::copy_n(deck.begin(), 5, hand.begin());
        // Copied now because the loop below overwrites hand in place.
        row.dealt.assign(hand.begin(), hand.end());
        // Keep every card whose rank comes twice, else the jacks and above.
        std::array<int, 14> ranks{};
        for (const TCardCode c : hand) ++ranks[static_cast<std::size_t>(CardRank(c))];
        const bool paired = std::any_of(ranks.begin(), ranks.end(), [](int n) { return n >= 2; });
        std::size_t next = 5;
        // The ranks were counted before any card changed, so replacements cannot affect what is
        // kept. With 7c 7d Qh 3s 2c the sevens stay and the queen goes too; the three gaps take
        // deck[5] to deck[7].
        for (TCardCode& c : hand) {
            const bool keep = paired ? ranks[static_cast<std::size_t>(CardRank(c))] >= 2 : CardRank(c) >= kRankJack;
            if (keep) row.held.push_back(c);
            else c = deck[next++];
        }
        row.finalCards.assign(hand.begin(), hand.end());
        row.result = std::string(EvaluatePokerHand(hand));
        // The evaluator's name is the key into the pay table. With no matching line, paid keeps
        // its default.
        for (const PayLine& line : kPayTable)
            if (line.name == row.result) row.paid = row.bet * line.multiplier;
        const double best = std::uniform_real_distribution<double>(-0.6, 0.4)(random_);
        row.bestEv = best;
        row.chosenEv = best - Mistake();
        return row;
    }

    history::HandRecord BlackJack() {
        history::HandRecord row;
        row.game = history::Game::BlackJack;
        row.bet = bet_;
        Deck shoe = Shuffled();
        std::size_t next = 0;
        struct Hand {
            std::int32_t total = 0, aces = 0;
            history::Cards cards;
        } player, dealer;
        const auto deal = [&](Hand& hand) {
            hand.cards.push_back(shoe[next]);
            AddCardPoints(shoe[next++], hand.total, hand.aces);
        };
        // The dealer holds one card until the player has finished, so the choices below can depend
        // only on that card.
        deal(player);
        deal(dealer);
        deal(player);
        row.dealt = {player.cards[0], dealer.cards[0], player.cards[1]};
        // Ranks start at 1 for the deuce, so a nine is rank 8 and gives 9. Ten to king give 10 and
        // the ace 11.
        const int up = CardRank(dealer.cards[0]) >= kRankTen && CardRank(dealer.cards[0]) < kRankAce ? 10
                       : CardRank(dealer.cards[0]) == kRankAce                                   ? 11
                                                                                                 : CardRank(dealer.cards[0]) + 1;
        std::string actions;
        const auto act = [&](char a) { actions += actions.empty() ? std::string(1, a) : std::string(",") + a; };
        if (player.total == 21) {
            deal(dealer);  // the dealer's one card more
            const bool tie = dealer.total == 21;
            row.result = std::string(tie ? history::kPush : history::kPlayerBlackJack);
            // Three to two on top of the stake: a bet of 30 returns 30 + 45 = 75.
            row.paid = tie ? row.bet : row.bet + row.bet * 3 / 2;
        } else if (player.total == 16 && up == 10 && Uniform(0, 1) == 0) {
            act(history::kSurrenderAction);
            row.surrendered = true;
            row.result = std::string(history::kSurrender);
            row.paid = row.bet / 2;
        } else {
            if ((player.total == 10 || player.total == 11) && up < 10) {
                act(history::kDouble);
                row.doubled = true;
                deal(player);
            } else {
                // Draws to 17 against a seven or higher, ace included, but only to 12 against
                // less: 13 stands against a six and hits against a seven.
                while (player.total < (up >= 7 ? 17 : 12)) {
                    act(history::kHit);
                    deal(player);
                }
                // A total of 21 or a bust ends the hand by itself, so no stand is recorded.
                if (player.total < 21) act(history::kStand);
            }
            const std::int64_t staked = history::Staked(row);
            if (player.total > 21) {
                row.result = std::string(history::kBust);
            } else {
                while (dealer.total < 17) deal(dealer);
                // Tested before the totals, since a player's 21 from three or more cards would
                // otherwise count as a push. The player's own two-card 21 was settled above.
                const bool dealerJack = dealer.cards.size() == 2 && dealer.total == 21;
                if (dealerJack) row.result = std::string(history::kDealerBlackJack);
                else if (dealer.total > 21) row.result = std::string(history::kDealerBust);
                else if (player.total > dealer.total) row.result = std::string(history::kWin);
                else if (player.total == dealer.total) row.result = std::string(history::kPush);
                else row.result = std::string(history::kLoss);
                row.paid = row.result == history::kDealerBust || row.result == history::kWin ? 2 * staked
                           : row.result == history::kPush                                   ? staked
                                                                                              : 0;
            }
        }
        row.actions = actions;
        row.dealerCards = dealer.cards;
        row.playerCards = player.cards;
        // A hand settled on the deal offered no choice, so it gets no expected values.
        if (!actions.empty()) {
            const double best = std::uniform_real_distribution<double>(-0.5, 0.5)(random_);
            row.bestEv = best;
            row.chosenEv = best - Mistake();
        }
        return row;
    }

    std::string player_;
    std::mt19937 random_;
    std::int64_t money_;
    std::chrono::sys_seconds time_{};
    int left_ = 0;
    std::int64_t bet_ = 10;
};

}  // namespace zolvena::testing
