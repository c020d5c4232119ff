// The figures the file keeps beside the rows (schema version 2) against the
// figures of the rows themselves, through stakes, settlements, voided hands,
// rows out of time order and changes by another program; the upgrade of a
// version 1 file, and files the store may only read.

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "generated_history.h"
#include "history/history_store.h"
#include "history_rows.h"
#include "temp_folder.h"
#include "unprivileged.h"
#include "version_one_history.h"

namespace zolvena::history {
namespace {

using testing::HistoryGenerator;
using testing::Sqlite3;
using testing::TempFolder;

// What the store's own figures should be: those of its rows, read whole.
HistoryStatistics FromTheRows(const HistoryStore& store, const std::string& player) {
    HistoryStatistics statistics = Summarize(store.ReadHands(player).value_or(std::vector<HandRecord>{}));
    statistics.money = ReduceMoney(statistics.money);
    return statistics;
}

std::string Describe(const MoneyPoint& p) {
    return std::to_string(p.place) + ":" + std::to_string(p.moneyAfter) + "@" +
           std::to_string(p.playedAt.time_since_epoch().count()) + "/" + std::string(GameName(p.game));
}

// Empty when the store's figures are those of its rows, exactly; else what differs.
std::string Differences(const HistoryStore& store, const std::string& player) {
    const std::optional<HistoryStatistics> read = store.Statistics(player);
    if (!read) return "not read";
    const HistoryStatistics want = FromTheRows(store, player);
    std::ostringstream out;
    for (const Game game : {Game::Poker, Game::BlackJack}) {
        const GameStatistics &got = read->Of(game), &of = want.Of(game);
        if (got == of) continue;
        out << GameName(game) << ": played " << got.played << "/" << of.played << " staked " << got.staked << "/"
            << of.staked << " paid " << got.paid << "/" << of.paid << " biggest " << got.biggestWin << "/"
            << of.biggestWin << " runs " << got.longestWinningRun << "," << got.longestLosingRun << "/"
            << of.longestWinningRun << "," << of.longestLosingRun << " mistakes " << got.mistakes << "/" << of.mistakes
            << " luck " << got.luck << "/" << of.luck << " results " << got.results.size() << "/" << of.results.size()
            << "; ";
    }
    if (read->money != want.money) {
        out << "money " << read->money.size() << " points, not " << want.money.size();
        for (std::size_t i = 0; i < std::min(read->money.size(), want.money.size()); ++i)
            if (read->money[i] != want.money[i]) {
                out << "; first apart at " << i << ": " << Describe(read->money[i]) << " for " << Describe(want.money[i]);
                break;
            }
    }
    return out.str();
}

std::int64_t Count(const std::string& path, const std::string& sql) { return std::stoll(Sqlite3(path, sql)); }

// Hands as the tables write them: staked first as cut short, written over
// as they go on and at their settlement, some voided, some never settled;
// mostly the newest, now and then one left behind long ago, and now and
// then a row of a time before the others (a clock set back).
class Play {
public:
    Play(HistoryStore& store, unsigned seed) : store_(store), random_(seed), ann_("Ann", seed), bob_("Bob", seed + 1) {}

    void Step() {
        const int what = Uniform(0, 99);
        if (what < 40 || open_.empty()) return Stake();
        auto hand = std::prev(open_.end());
        if (Uniform(0, 49) == 0) {
            // One left behind, far back by now, settled or voided at last.
            hand = std::next(open_.begin(), Uniform(0, static_cast<int>(open_.size()) - 1));
            if (what % 2 == 0) ASSERT_TRUE(store_.Put(hand->first, hand->second, true));
            else store_.Remove(hand->first);
            open_.erase(hand);
            return;
        }
        if (what < 75) {
            ASSERT_TRUE(store_.Put(hand->first, hand->second, true));
            open_.erase(hand);
        } else if (what < 85) {
            HandRecord unknown = hand->second;  // paid, its decisions not counted yet
            unknown.bestEv = unknown.chosenEv = std::nullopt;
            ASSERT_TRUE(store_.Put(hand->first, unknown, false));
        } else if (what < 93) {
            store_.Remove(hand->first);
            open_.erase(hand);
        } else if (what < 97) {
            HandRecord row = Uniform(0, 5) == 0 ? bob_.Next() : ann_.Next();
            row.playedAt += std::chrono::days{1000};
            ASSERT_TRUE(store_.Append(row));
        } else {
            open_.erase(hand);  // never settled: it stays cut short
        }
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void Stake() {
        HandRecord settled = Uniform(0, 5) == 0 ? bob_.Next() : ann_.Next();
        settled.playedAt += std::chrono::days{1000};  // after the rows there before
        if (Uniform(0, 49) == 0) settled.playedAt -= std::chrono::hours{Uniform(1, 2000)};
        HandRecord staked = settled;
        staked.result = std::string(kCutShort);
        staked.paid = 0;
        staked.moneyAfter = settled.moneyAfter - settled.paid;
        staked.bestEv = staked.chosenEv = std::nullopt;
        ASSERT_TRUE(store_.Put(next_, staked, false));
        open_.emplace(next_++, settled);
    }

    HistoryStore& store_;
    std::mt19937 random_;
    HistoryGenerator ann_, bob_;
    std::map<HistorySink::Key, HandRecord> open_;  // staked, not settled yet
    HistorySink::Key next_ = 1;
};

TEST(HistoryFigures, KeptFiguresEqualThoseOfTheRowsWhateverIsWrittenOverOrVoided) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    // Enough rows that the figures come from the kept blocks, not from every row.
    HistoryGenerator earlier("Ann", 5);
    testing::WriteVersionOneHistory(path, 4500, [&] { return earlier.Next(); });
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Keeping()) << store.Status().technical;
    ASSERT_EQ(Differences(store, "Ann"), "");

    Play play(store, 17);
    for (int step = 1; step <= 6000; ++step) {
        play.Step();
        if (::testing::Test::HasFatalFailure()) return;
        if (step % 1500 == 0) {
            // Another program changes rows far back, and takes one away.
            Sqlite3(path, "UPDATE hands SET paid = paid + 10, result = 'Flush' WHERE id = " + std::to_string(step / 3));
            Sqlite3(path, "DELETE FROM hands WHERE id = " + std::to_string(step / 2));
        }
        if (step % 500 == 0) {
            ASSERT_EQ(Differences(store, "Ann"), "") << "after step " << step;
            ASSERT_EQ(Differences(store, "Bob"), "") << "after step " << step;
        }
    }
    const std::int64_t rows = Count(path, "SELECT count(*) FROM hands WHERE player = 'Ann'");
    ASSERT_GT(rows, kMoneyPointsWhole);
    // All but the newest few are summed up in blocks.
    EXPECT_GE(Count(path, "SELECT count(*) FROM figures_blocks WHERE player = 'Ann'"), (rows - 16 - kMoneyBlock) / kMoneyBlock);
    EXPECT_EQ(Count(path, "SELECT count(*) FROM figures_totals WHERE player = 'Ann'"),
              2 * Count(path, "SELECT count(*) FROM figures_blocks WHERE player = 'Ann'"));
    EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM figures_results WHERE count <= 0"), "0\n");
    EXPECT_EQ(Sqlite3(path, "SELECT sum(count) FROM figures_results WHERE player = 'Ann'"), std::to_string(rows) + "\n");
}

// A history of the first version is taken up once, when opened for writing:
// its rows summed up, the version raised.
TEST(HistoryFigures, AVersionOneHistoryIsUpgradedWithItsRowsSummedUp) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    HistoryGenerator ann("Ann", 8), bob("Bob", 9);
    int i = 0;
    testing::WriteVersionOneHistory(path, 9000, [&] { return ++i % 4 == 0 ? bob.Next() : ann.Next(); });
    ASSERT_EQ(Sqlite3(path, "PRAGMA user_version"), "1\n");
    {
        HistoryStore store(folder.WithSlash());
        ASSERT_TRUE(store.Keeping()) << store.Status().technical;
        EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "4\n");
        EXPECT_EQ(Count(path, "SELECT count(*) FROM figures_blocks WHERE player = 'Ann'"), (6750 - 16) / kMoneyBlock);
        EXPECT_EQ(Count(path, "SELECT count(*) FROM figures_blocks WHERE player = 'Bob'"), (2250 - 16) / kMoneyBlock);
        EXPECT_EQ(Differences(store, "Ann"), "");
        EXPECT_EQ(Differences(store, "Bob"), "");
        for (int more = 0; more < 100; ++more) ASSERT_TRUE(store.Append(ann.Next()));
        EXPECT_EQ(Differences(store, "Ann"), "");
    }
    HistoryStore again(folder.WithSlash());
    EXPECT_TRUE(again.Keeping());
    EXPECT_EQ(Differences(again, "Ann"), "");
}

// A file the store may only read shows its figures all the same: a version
// 1 file from every row, left as it is, a version 2 one from its blocks.
TEST(HistoryFigures, AFileOnlyReadShowsItsFigures) {
    struct Case {
        const char* name;
        bool upgraded;
        const char* version;
    };
    const Case cases[] = {{"version 1", false, "1\n"}, {"version 2", true, "2\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        HistoryGenerator ann("Ann", 4);
        testing::WriteVersionOneHistory(path, 5000, [&] { return ann.Next(); });
        if (c.upgraded) {
            { HistoryStore upgrade(folder.WithSlash()); }
            testing::MakeVersionTwo(path);  // as the program before the decisions left it
        }
        Sqlite3(path, "PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);  // the journal's files may be made beside it
        const testing::Bytes before = testing::ReadBytes(path);
        const std::string outcome = testing::RunInChild([&] {
            HistoryStore store(folder.WithSlash());
            const std::string differences = Differences(store, "Ann");
            return std::string(store.Keeping() ? "keeping" : "off") + "|" +
                   std::to_string(store.Statistics("Ann").value_or(HistoryStatistics{}).Rows()) + " rows|" +
                   (differences.empty() ? "as the rows" : differences);
        });
        EXPECT_EQ(outcome, "off|5000 rows|as the rows");
        EXPECT_EQ(testing::ReadBytes(path), before);
        EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), c.version);
    }
}

}  // namespace
}  // namespace zolvena::history
