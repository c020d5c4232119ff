// The decisions a row keeps (schema version 3), the mistakes read from them,
// and the practice rounds: written with their row, replaced and removed with
// it; practice never a hand and never in the figures; the upgrades from
// versions 1 and 2 in place; a file only read; a file held by another program.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

// Before Qt's headers, whose "slots" the tables' headers would meet.
#include "generated_history.h"
#include "history/history_store.h"
#include "history_rows.h"
#include "other_program.h"
#include "temp_folder.h"
#include "unprivileged.h"
#include "version_one_history.h"


namespace zolvena::history {
namespace {

using testing::At;
using testing::BlackJackGame;
using testing::PokerHand;
using testing::Sqlite3;
using testing::TempFolder;

// A row's columns of before the ledger: what an upgrade must leave as they were.
constexpr const char* kRows =
    "SELECT id, player, played_at, game, bet, doubled, surrendered, dealt, held, actions, final_cards, dealer_cards, "
    "player_cards, result, paid, money_after, best_ev, chosen_ev FROM hands ORDER BY id";

// A poker hold that keeps two cards where the best keeps three. The cost of a decision is the
// difference of the two values times the bet: Hold(0.3, 0.1) on a bet of 10 costs 2.
DecisionRecord Hold(double best, double chosen) {
    DecisionRecord hold;
    hold.cards = {94, 103, 132, 21, 52};
    hold.held = {103, 132};
    hold.bestHeld = Cards{103, 132, 52};
    hold.bestValue = best;
    hold.chosenValue = chosen;
    return hold;
}

// A Black Jack decision against a fixed dealer's card, with a full shoe and three cards seen. The
// tests read these back in the situation text: seen as "2 0 0 0 0 0 1 0 0 0", then the shoe, then
// 1 or 0 for doubleAllowed.
DecisionRecord Move(char move, char best, double bestValue, double chosenValue, Cards player = {94, 62}) {
    DecisionRecord d;
    d.dealer = 71;
    d.cards = std::move(player);
    d.seen[6] = 1;
    d.seen[0] = 2;
    d.shoe = odds::FullShoe();
    // Counted on d.cards, as player has been moved from by now. Two cards allow doubling; the
    // three-card hands of the tests do not.
    d.doubleAllowed = d.cards.size() == 2;
    d.move = move;
    d.bestMove = best;
    d.bestValue = bestValue;
    d.chosenValue = chosenValue;
    return d;
}

// The two values go into the row itself as well as into its decision. A version 2 file has no
// decisions table, so there the cost can only come from the row.
HandRecord PokerWith(int at, std::int64_t bet, DecisionRecord hold) {
    HandRecord row = PokerHand("Ann", at, bet, "Nothing", 0, 5000 - at, hold.bestValue, hold.chosenValue);
    row.decisions = {std::move(hold)};
    return row;
}

// A poker decision has no move, so its NULL is printed as an empty field. Costs are rounded to
// four decimals, which keeps floating point noise out of the comparison.
std::string DecisionRows(const std::string& path) {
    return Sqlite3(path, "SELECT hand_id, step, game, situation, ifnull(move, ''), printf('%.4f', cost) "
                         "FROM decisions ORDER BY hand_id, step");
}

// Every table but the practice one, as text: what practice must leave alone.
std::string AllButPractice(const std::string& path) {
    // The numbers after ORDER BY are column positions. A fixed order makes equal tables give equal
    // text, so one string comparison covers every column and row.
    return Sqlite3(path, "SELECT * FROM hands ORDER BY id; SELECT * FROM figures_results ORDER BY 1, 2, 3; "
                         "SELECT * FROM figures_blocks ORDER BY 1, 2, 3; SELECT * FROM figures_totals ORDER BY 1, 2, 3, 4; "
                         "SELECT * FROM decisions ORDER BY 1, 2");
}

// Follows one Black Jack row through two writings and a removal, then a poker row deleted from
// outside the store.
TEST(HistoryDecisions, WrittenWithTheirRowReplacedWhenItIsRewrittenAndGoneWithIt) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Keeping());
    HandRecord game = BlackJackGame("Ann", 1, 100, {}, kCutShort, 0, 4900);
    game.decisions = {Move('H', 'S', -0.2, -0.3)};
    // 7 is the caller's key for the row, not its id in the file: the decisions below belong to
    // hand 1.
    ASSERT_TRUE(store.Put(7, game, false));
    // The values differ by 0.1 on a bet of 100, which gives the cost of 10.0000.
    EXPECT_EQ(DecisionRows(path), "1|0|blackjack|blackjack 71|94 62|2 0 0 0 0 0 1 0 0 0|20 20 20 20 20 20 20 20 20 80|1|H|10.0000\n");

    game.decisions.push_back(Move('S', 'S', -0.5, -0.5, {94, 62, 31}));
    // The first decision is changed as well as a second one added, so the next check tells
    // replacing from mere appending. Its cost becomes 0.05 times 100, which is 5.0000.
    game.decisions[0].chosenValue = -0.25;
    game.result = std::string(kLoss);
    ASSERT_TRUE(store.Put(7, game, false));
    EXPECT_EQ(DecisionRows(path),
              "1|0|blackjack|blackjack 71|94 62|2 0 0 0 0 0 1 0 0 0|20 20 20 20 20 20 20 20 20 80|1|H|5.0000\n"
              "1|1|blackjack|blackjack 71|94 62 31|2 0 0 0 0 0 1 0 0 0|20 20 20 20 20 20 20 20 20 80|0|S|0.0000\n");

    ASSERT_TRUE(store.Put(8, PokerWith(2, 10, Hold(0.3, 0.1)), true));
    // Two decisions of the rewritten game and one of the poker hand; leftovers of the first
    // writing would make it four.
    EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM decisions"), "3\n");
    // Removing by key 7 takes hand 1 and both its decisions; only those of hand 2 are left.
    store.Remove(7);
    EXPECT_EQ(DecisionRows(path), "2|0|poker|poker 94 103 132 21 52||2.0000\n");
    // Another program taking a row away takes its decisions too.
    EXPECT_EQ(Sqlite3(path, "DELETE FROM hands WHERE id = 2; SELECT count(*) FROM decisions"), "0\n");
}

TEST(HistoryDecisions, MistakesAreTheCostliestDecisionsWithEveryFieldAsWritten) {
    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Append(PokerWith(1, 10, Hold(0.3, 0.1))));     // $2
    ASSERT_TRUE(store.Append(PokerWith(2, 100, Hold(0.3, 0.3))));    // best: no mistake
    ASSERT_TRUE(store.Append(PokerWith(3, 10, Hold(0.3, 0.29996))));  // under half a cent
    HandRecord game = BlackJackGame("Ann", 4, 50, {}, kLoss, 0, 4800);
    game.decisions = {Move('H', 'S', -0.2, -0.3), Move('H', 'S', -0.4, -0.5, {94, 62, 11})};  // $5, $5
    ASSERT_TRUE(store.Append(game));
    HandRecord bob = PokerWith(5, 100, Hold(0.9, 0.1));
    bob.player = "Bob";
    ASSERT_TRUE(store.Append(bob));

    const std::optional<std::vector<Mistake>> mistakes = store.ReadMistakes("Ann", 100);
    ASSERT_TRUE(mistakes);
    ASSERT_EQ(mistakes->size(), 3u);
    EXPECT_EQ((*mistakes)[0].handId, 4);
    EXPECT_EQ((*mistakes)[0].step, 0);
    EXPECT_EQ((*mistakes)[1].handId, 4);
    EXPECT_EQ((*mistakes)[1].step, 1);
    EXPECT_EQ((*mistakes)[2].handId, 1);
    EXPECT_EQ((*mistakes)[0].decision, game.decisions[0]);
    EXPECT_EQ((*mistakes)[1].decision, game.decisions[1]);
    EXPECT_EQ((*mistakes)[2].decision, Hold(0.3, 0.1));
    EXPECT_NEAR((*mistakes)[0].cost, 5.0, 1e-9);
    EXPECT_NEAR((*mistakes)[2].cost, 2.0, 1e-9);
    EXPECT_EQ((*mistakes)[2].bet, 10);
    EXPECT_EQ((*mistakes)[2].playedAt, At(1));
    EXPECT_EQ(store.ReadMistakes("Ann", 1)->size(), 1u);
    EXPECT_EQ(store.ReadMistakes("Nobody", 100)->size(), 0u);
}

// The same mistake made again costs the same to the last bit: where the
// list is cut among equal costs it keeps the newest, whatever order the
// rows were written in, in a file of version 3 and in one of 2 only read.
TEST(HistoryDecisions, AmongEqualCostsTheListKeepsTheNewestWhereItIsCut) {
    for (const bool versionTwo : {false, true}) {
        SCOPED_TRACE(versionTwo ? "version 2 only read" : "version 3");
        TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        {
            HistoryStore store(folder.WithSlash());
            // Written newest first: the first row written is the last played.
            for (int i = 0; i < 60; ++i) ASSERT_TRUE(store.Append(PokerWith(100 - i, 10, Hold(0.3, 0.1))));
        }
        // Opens a store of its own and answers in plain text, so that the same code can run here
        // or in a child process.
        const auto listed = [&] {
            HistoryStore store(folder.WithSlash());
            const std::optional<std::vector<Mistake>> mistakes = store.ReadMistakes("Ann", 50);
            if (!mistakes) return std::string("no list");
            std::string ids;
            for (const Mistake& m : *mistakes) ids += std::to_string(m.handId) + " ";
            return ids;
        };
        std::string got;
        if (versionTwo) {
            testing::MakeVersionTwo(path);
            // Brings all the rows into the main file before it is made read only, so that nothing
            // is left to a journal.
            Sqlite3(path, "PRAGMA wal_checkpoint(TRUNCATE)");
            ASSERT_EQ(chmod(path.c_str(), 0444), 0);
            // Without the right to write in the folder no new file can be made there either, so
            // the version 2 file has to be read as it stands.
            ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
            // Permission bits do not hold root back, hence a child process here and not a plain
            // call.
            got = testing::RunInChild(listed);
            // Files can be removed from a folder only while it is writable, so the right is given
            // back before the temporary folder is cleaned up.
            ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
        } else {
            got = listed();
        }
        std::string newest;
        for (int id = 1; id <= 50; ++id) newest += std::to_string(id) + " ";
        EXPECT_EQ(got, newest);
    }
}

// Practice is for no money: its rows are in a table of their own, and
// hands, figures and decisions stay exactly as they were.
TEST(HistoryPractice, RoundsAreKeptApartFromTheHandsAndCountedSinceTheirHand) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    HistoryStore store(folder.WithSlash());
    std::int64_t before = 0;
    {
        testing::HistoryGenerator ann("Ann", 3);
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.Append(ann.Next()));
        HandRecord costly = PokerWith(1, 10, Hold(0.3, 0.1));
        // Being the newest row as well as the last written, it has id 301 and a known time that
        // the rounds below are set around.
        costly.playedAt = At(100 * 86400);  // after the generated ones
        ASSERT_TRUE(store.Append(costly));
        before = store.Statistics("Ann")->Rows();
    }
    const std::string tables = AllButPractice(path);
    const Mistake mistake = store.ReadMistakes("Ann", 100)->front();
    // The rounds name this hand, and the later check of playedRight looks at the head of the list,
    // so the test stops here if another mistake leads it.
    ASSERT_EQ(mistake.handId, 301);
    const std::string situation = SituationKey(mistake.decision);
    // Four rounds on the same situation, each but the third having one reason not to count as
    // played right since the hand: too early, wrong, or Bob's.
    const PracticeRecord rounds[] = {
        {"Ann", situation, 301, 0, At(100 * 86400 - 5), "103 132 52", true, 0},  // before the hand: not since
        {"Ann", situation, 301, 0, At(100 * 86400 + 5), "103 132", false, 2},
        {"Ann", situation, 301, 0, At(100 * 86400 + 9), "103 132 52", true, 0},
        {"Bob", situation, 301, 0, At(100 * 86400 + 9), "103 132 52", true, 0},  // another player's
    };
    for (const PracticeRecord& round : rounds) ASSERT_TRUE(store.PutPractice(round));

    // The text was taken before the first round was stored, so any trace of practice in the other
    // tables would show.
    EXPECT_EQ(AllButPractice(path), tables);
    EXPECT_EQ(store.Statistics("Ann")->Rows(), before);
    EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM hands"), "301\n");
    // Only rounds[2] counts: it is right, Ann's, and nine seconds after the hand.
    EXPECT_EQ(store.ReadMistakes("Ann", 100)->front().playedRight, 1);
    // The list itself is not limited to rounds after the hand: it holds the early one too, and
    // leaves out only Bob's.
    EXPECT_EQ(store.ReadPractice("Ann"),
              (std::vector<PracticeRecord>{rounds[0], rounds[1], rounds[2]}));
}

// A practice round the file does not take at once waits, in order with the
// rows, and goes when the file is free again; none is ever half written.
TEST(HistoryPractice, ARoundWaitsWhileAnotherProgramHoldsTheFile) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    { HistoryStore first(folder.WithSlash()); }
    testing::OtherProgram other(path);
    {
        HistoryStore store(folder.WithSlash());
        ASSERT_TRUE(store.Keeping());
        ASSERT_TRUE(store.Append(PokerWith(1, 10, Hold(0.3, 0.1))));
        const PracticeRecord round{"Ann", SituationKey(Hold(0.3, 0.1)), 1, 0, At(9), "103 132 52", true, 0};
        {
            ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
            EXPECT_FALSE(store.PutPractice(round));
            EXPECT_FALSE(store.Keeping());
            EXPECT_EQ(store.Status().reason,
                      "История не ведётся: файл history.sqlite нельзя записать (его держит другая программа)");
            EXPECT_FALSE(store.Append(PokerWith(2, 10, Hold(0.3, 0.2))));
            EXPECT_EQ(store.Unwritten(), 2u);
            ASSERT_TRUE(other.Exec("ROLLBACK"));
        }
        ASSERT_TRUE(store.Append(PokerWith(3, 10, Hold(0.3, 0.25))));  // takes what waits with it
        EXPECT_EQ(store.Unwritten(), 0u);
        EXPECT_TRUE(store.Keeping());
        EXPECT_EQ(store.ReadPractice("Ann"), std::vector<PracticeRecord>{round});
        EXPECT_EQ(store.ReadMistakes("Ann", 100)->front().playedRight, 1);
    }
    EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM hands; SELECT count(*) FROM practice"), "3\n1\n");
}

// What the file still refused when the program ended is told at the next
// start for what it is: practice rounds are no hands nor games.
TEST(HistoryPractice, RoundsLostAtTheEndAreToldApartFromTheRows) {
    const struct {
        int rows;
        int rounds;
        const char* notice;
    } cases[] = {
        {0, 1, "При прошлом выходе из игры в историю не попали итоги отработки: 1."},
        {1, 2, "При прошлом выходе из игры в историю не попали раздачи и игры: 1; итоги отработки: 2."},
        {2, 0, "При прошлом выходе из игры в историю не попали раздачи и игры: 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        { HistoryStore first(folder.WithSlash()); }
        {
            testing::OtherProgram other(path);
            auto store = std::make_unique<HistoryStore>(folder.WithSlash());
            ASSERT_TRUE(store->Keeping());
            ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
            for (int i = 0; i < c.rows; ++i) EXPECT_FALSE(store->Append(PokerWith(i + 1, 10, Hold(0.3, 0.1))));
            for (int i = 0; i < c.rounds; ++i)
                EXPECT_FALSE(store->PutPractice({"Ann", SituationKey(Hold(0.3, 0.1)), 1, 0, At(9 + i), "103 132", false, 2}));
            store.reset();  // the program ends with the file still held
            EXPECT_TRUE(other.Exec("ROLLBACK"));
        }
        {
            HistoryStore store(folder.WithSlash());
            EXPECT_EQ(store.Status().notice, c.notice);
        }
        HistoryStore again(folder.WithSlash());
        EXPECT_EQ(again.Status().notice, "") << "said once";
    }
}

// A version 2 file is taken up in place on its first writing: every row and
// every figure as it was, its valued poker rows become decisions (their
// best hold unknown), and its Black Jack rows have none to give.
TEST(HistoryUpgrade, AVersionTwoFileIsUpgradedInPlaceKeepingEveryRowAndFigure) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    testing::HistoryGenerator ann("Ann", 11), bob("Bob", 12);
    {
        HistoryStore store(folder.WithSlash());
        for (int i = 0; i < 2000; ++i) ASSERT_TRUE(store.Append(i % 3 == 0 ? bob.Next() : ann.Next()));
    }
    testing::MakeVersionTwo(path);
    const std::string tables = Sqlite3(path, std::string(kRows) + "; SELECT * FROM figures_results ORDER BY 1, 2, 3; "
                                             "SELECT * FROM figures_blocks ORDER BY 1, 2, 3; "
                                             "SELECT * FROM figures_totals ORDER BY 1, 2, 3, 4");
    const std::string valuedPoker = Sqlite3(path, "SELECT count(*) FROM hands WHERE game = 'poker' AND best_ev IS NOT NULL");
    {
        HistoryStore store(folder.WithSlash());
        ASSERT_TRUE(store.Keeping()) << store.Status().technical;
        EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "4\n");
        EXPECT_EQ(Sqlite3(path, std::string(kRows) + "; SELECT * FROM figures_results ORDER BY 1, 2, 3; "
                                "SELECT * FROM figures_blocks ORDER BY 1, 2, 3; "
                                "SELECT * FROM figures_totals ORDER BY 1, 2, 3, 4"),
                  tables);
        EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM decisions"), valuedPoker);
        EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM decisions WHERE game <> 'poker' OR best_held IS NOT NULL"), "0\n");
        // The list of the upgraded file: its costly poker holds, costliest first, each cost as its row's.
        const std::vector<Mistake> mistakes = *store.ReadMistakes("Ann", 50);
        ASSERT_EQ(mistakes.size(), 50u);
        const std::vector<HandRecord> rows = *store.ReadHands("Ann");
        for (std::size_t i = 0; i < mistakes.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(mistakes[i - 1].cost, mistakes[i].cost);
            }
            EXPECT_FALSE(IsBlackJack(mistakes[i].decision));
            EXPECT_FALSE(mistakes[i].decision.bestHeld);
            EXPECT_EQ(mistakes[i].decision.cards.size(), 5u);
        }
        EXPECT_TRUE(store.Append(ann.Next()));
    }
    HistoryStore again(folder.WithSlash());
    EXPECT_TRUE(again.Keeping());
    EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "4\n");
}

// The upgrade is one transaction: a program killed at any moment of it
// leaves a valid file of version 2 with its rows and figures, or one of
// version 4 with its decisions too, and the next start finishes the job.
TEST(HistoryUpgrade, AnUpgradeKilledMidwayLeavesVersionTwoOrFourWhole) {
    TempFolder source;
    const std::string sourcePath = source.File(kHistoryFileName);
    testing::HistoryGenerator ann("Ann", 21);
    {
        HistoryStore store(source.WithSlash());
        for (int i = 0; i < 8000; ++i) ASSERT_TRUE(store.Append(ann.Next()));
    }
    testing::MakeVersionTwo(sourcePath);
    Sqlite3(sourcePath, "PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string kTables = std::string(kRows) + "; SELECT * FROM figures_results ORDER BY 1, 2, 3; "
                                "SELECT * FROM figures_blocks ORDER BY 1, 2, 3; SELECT * FROM figures_totals ORDER BY 1, 2, 3, 4";
    const std::string tables = Sqlite3(sourcePath, kTables);
    const std::string valuedPoker = Sqlite3(sourcePath, "SELECT count(*) FROM hands WHERE game = 'poker' AND best_ev IS NOT NULL");
    for (const int afterMs : {0, 2, 5, 10, 20, 40, 400}) {
        SCOPED_TRACE(afterMs);
        TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        std::filesystem::copy_file(sourcePath, path);
        if (std::filesystem::exists(sourcePath + "-logid"))
            std::filesystem::copy_file(sourcePath + "-logid", path + "-logid");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            { HistoryStore store(folder.WithSlash()); }
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string version = Sqlite3(path, "PRAGMA user_version");
        EXPECT_TRUE(version == "2\n" || version == "4\n") << version;
        EXPECT_EQ(Sqlite3(path, "PRAGMA integrity_check"), "ok\n");
        EXPECT_EQ(Sqlite3(path, kTables), tables);
        if (version == "4\n") {
            EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM decisions"), valuedPoker);
        } else {
            EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM sqlite_master WHERE name IN ('decisions', 'practice')"), "0\n");
        }
        HistoryStore again(folder.WithSlash());
        EXPECT_TRUE(again.Keeping()) << again.Status().technical;
        EXPECT_EQ(again.Status().setAsidePath, "");
        EXPECT_EQ(Sqlite3(path, "PRAGMA user_version; SELECT count(*) FROM decisions"), "4\n" + valuedPoker);
    }
}

TEST(HistoryUpgrade, AVersionOneFileGoesToFourAtOnce) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    testing::HistoryGenerator ann("Ann", 5);
    testing::WriteVersionOneHistory(path, 1500, [&] { return ann.Next(); });
    const std::string hands = Sqlite3(path, kRows);
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Keeping()) << store.Status().technical;
    EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "4\n");
    EXPECT_EQ(Sqlite3(path, kRows), hands);
    EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM decisions"),
              Sqlite3(path, "SELECT count(*) FROM hands WHERE game = 'poker' AND best_ev IS NOT NULL"));
    EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM figures_results") == "0\n", false);
    EXPECT_FALSE(store.ReadMistakes("Ann", 100)->empty());
}

// Read only, a version 2 file still lists its costly poker holds, from the
// rows as they stand, and keeps no practice.
TEST(HistoryUpgrade, AVersionTwoFileOnlyReadStillShowsItsList) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
        HistoryStore store(folder.WithSlash());
        // Costs 2, and the next row 1, so the dearer one is also the older: the list must go by
        // cost and not by time.
        ASSERT_TRUE(store.Append(PokerWith(1, 10, Hold(0.3, 0.1))));
        ASSERT_TRUE(store.Append(PokerWith(2, 10, Hold(0.3, 0.2))));
    }
    testing::MakeVersionTwo(path);
    Sqlite3(path, "PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const testing::Bytes before = testing::ReadBytes(path);
    // The child tells all it saw in one string, and the assertions are made on that string
    // afterwards.
    const std::string outcome = testing::RunInChild([&] {
        HistoryStore store(folder.WithSlash());
        const std::optional<std::vector<Mistake>> mistakes = store.ReadMistakes("Ann", 100);
        std::string said = std::string(store.Keeping() ? "keeping" : "off") + (store.KeepsPractice() ? "|practice" : "|no practice");
        if (!mistakes) return said + "|no list";
        for (const Mistake& m : *mistakes) said += "|" + std::to_string(m.handId) + ":" + std::to_string(m.cost);
        // The round must be refused and nothing of it may reach the file, which the comparison of
        // bytes below confirms.
        said += store.PutPractice({"Ann", "poker 94 103 132 21 52", 1, 0, At(5), "103 132", false, 2}) ? "|written" : "|not written";
        return said;
    });
    // Comes before the checks, so the folder can be cleaned up whatever they find.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    // to_string prints six decimals, hence 2.000000 and 1.000000.
    EXPECT_EQ(outcome, "off|no practice|1:2.000000|2:1.000000|not written");
    EXPECT_EQ(testing::ReadBytes(path), before);
    EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "2\n");
}

// A version 3 file whose decisions or practice are of another shape is someone else's.
TEST(HistoryUpgrade, AVersionThreeFileWithOtherDecisionsIsSetAside) {
    // The first change adds a column to a table that is otherwise right; the second puts another
    // table under the expected name.
    for (const char* change : {"ALTER TABLE decisions ADD COLUMN extra TEXT", "DROP TABLE practice; CREATE TABLE practice (x)"}) {
        SCOPED_TRACE(change);
        TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        { HistoryStore store(folder.WithSlash()); ASSERT_TRUE(store.Append(PokerWith(1, 10, Hold(0.3, 0.1)))); }
        // user_version stays at 3, so only the shape of the tables can give the file away.
        Sqlite3(path, change);
        HistoryStore store(folder.WithSlash());
        EXPECT_TRUE(store.Keeping());
        EXPECT_NE(store.Status().setAsidePath, "");
        // Ann's row went away with the file that was moved, and the fresh history starts without
        // it.
        EXPECT_EQ(store.ReadHands("Ann")->size(), 0u);
    }
}

}  // namespace
}  // namespace zolvena::history
