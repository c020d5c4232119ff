/*
 * Runs ParallelFor with bodies that note which piece ran and on which thread, then checks the
 * piece counts, the thread limit, and how a cancel flag, a progress call or an exception ends the
 * loop. Each loop gets its own Record, which the body captures by reference and the test reads
 * once ParallelFor has returned or thrown. On one thread the pieces run in index order, so a loop
 * stopped midway has an exact count; on several threads such a loop is held only to bounds,
 * because scheduling decides the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <numeric>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "odds/cancel.h"
#include "odds/parallel.h"

namespace zolvena::odds {
namespace {

// What a loop did: how often each piece ran, and on which threads.
struct Record {
    // The vector gets its full size here because atomics can be neither copied nor moved, so it
    // could not grow later; each count starts at zero.
    explicit Record(std::size_t pieces) : runs(pieces) {}

    // Bodies call this before they cancel or throw, so the piece that ends a loop is counted too.
    void Ran(std::size_t piece) {
        ++runs[piece];
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    }
    // A total alone cannot tell one piece run twice from two pieces run once, so several tests
    // check the single counts as well.
    int Total() const {
        int total = 0;
        for (const auto& r : runs) total += r.load();
        return total;
    }

    std::vector<std::atomic<int>> runs;
    // Guards threads only; the counts in runs are atomic and need no lock.
    std::mutex mutex;
    // Holds only threads that ran a piece: a worker that got none does not show, so tests compare
    // its size with an upper limit.
    std::set<std::thread::id> threads;
};

struct Shape {
    std::size_t pieces;
    int threads;
};
void PrintTo(const Shape& s, std::ostream* out) { *out << s.pieces << " pieces on " << s.threads << " threads"; }

class ParallelForShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ParallelForShapes, RunsEveryPieceOnceOnNoMoreThreadsThanAsked) {
    const auto [pieces, threads] = GetParam();
    Record record(pieces);
    ParallelFor(pieces, [&](std::size_t piece) { record.Ran(piece); }, {.threads = threads});
    for (std::size_t piece = 0; piece < pieces; ++piece) EXPECT_EQ(record.runs[piece].load(), 1) << "piece " << piece;
    // A thread count of zero or less counts as one. With the limit by pieces below, {10, -3}
    // allows 1 thread, {5, 64} allows 5, and {0, 8} allows none, since no body runs.
    const auto most = static_cast<std::size_t>(std::max(1, threads));
    EXPECT_LE(record.threads.size(), std::min(most, pieces));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParallelForShapes,
                         ::testing::Values(Shape{0, 1}, Shape{0, 8}, Shape{1, 8}, Shape{7, 1}, Shape{7, 3},
                                           Shape{5, 64}, Shape{1000, 8}, Shape{10, 0}, Shape{10, -3}),
                         [](const auto& info) {
                             // GoogleTest names take only letters, digits and underscores, so -3
                             // is written "minus_3".
                             const int t = info.param.threads;
                             return std::to_string(info.param.pieces) + "_pieces_on_" +
                                    (t < 0 ? "minus_" + std::to_string(-t) : std::to_string(t)) + "_threads";
                         });

TEST(ParallelFor, WithoutAThreadCountUsesAtMostEveryCore) {
    // Stops the test here, since a negative count cast to size_t below would become a huge limit
    // that nothing exceeds.
    ASSERT_GE(DefaultThreads(), 1);
    Record record(4000);
    ParallelFor(4000, [&](std::size_t piece) { record.Ran(piece); });
    EXPECT_EQ(record.Total(), 4000);
    EXPECT_LE(record.threads.size(), static_cast<std::size_t>(DefaultThreads()));
}

TEST(ParallelFor, OneThreadRunsThePiecesInOrderOnTheCaller) {
    // Filled without a lock, which holds only while a single thread runs the body.
    std::vector<std::pair<std::size_t, std::thread::id>> met;
    ParallelFor(50, [&](std::size_t piece) { met.emplace_back(piece, std::this_thread::get_id()); }, {.threads = 1});
    ASSERT_EQ(met.size(), 50u);
    for (std::size_t i = 0; i < met.size(); ++i) {
        EXPECT_EQ(met[i].first, i);
        EXPECT_EQ(met[i].second, std::this_thread::get_id());
    }
}

// Each piece's share in its own slot, added in piece order: the same sum,
// bit for bit, on any number of threads, though another order rounds it
// otherwise.
TEST(ParallelFor, SlotsAddedInPieceOrderGiveTheSameSumOnAnyThreads) {
    const auto slots = [](int threads) {
        std::vector<double> shares(3000);
        ParallelFor(shares.size(), [&](std::size_t piece) {
            double share = 0;
            // k starts at 1 so that piece 0 does not divide by zero: its first term is 1 / (0 * 7
            // + 1).
            for (std::size_t k = 1; k <= 200; ++k) share += 1.0 / static_cast<double>(piece * 7 + k * k);
            // Every third share is made vastly larger than its neighbours, so that rounding
            // depends on the order of adding.
            shares[piece] = piece % 3 == 0 ? share * 1e12 : share;
        }, {.threads = threads});
        return shares;
    };
    const std::vector<double> alone = slots(1);
    const double sum = std::accumulate(alone.begin(), alone.end(), 0.0);
    // Adding backwards must give another sum; otherwise the equality below would hold in any order
    // and prove nothing.
    ASSERT_NE(std::accumulate(alone.rbegin(), alone.rend(), 0.0), sum) << "the order must matter to the sum";
    for (const int threads : {2, 3, 8, 64}) {
        const std::vector<double> shared = slots(threads);
        EXPECT_EQ(std::accumulate(shared.begin(), shared.end(), 0.0), sum) << threads << " threads";
    }
}

struct CancelCase {
    const char* what;
    int cancelAt;  // the piece that sets the flag; -1: set before the loop, kNever: not at all
    int ran;
    bool throws;
};
void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.what; }
// Beyond the last of the five pieces, so no piece matches it, and not negative, so the flag starts
// unset.
constexpr int kNever = 1000;

class ParallelForCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(ParallelForCancel, OnOneThreadStopsAtTheNextPiece) {
    const CancelCase& c = GetParam();
    std::atomic<bool> cancel{c.cancelAt < 0};
    Record record(5);
    const auto run = [&] {
        ParallelFor(5, [&](std::size_t piece) {
            record.Ran(piece);
            if (static_cast<int>(piece) == c.cancelAt) cancel = true;
        }, {.threads = 1, .cancel = &cancel});
    };
    // Cancelling after the last piece has begun leaves nothing to stop, so that case returns
    // normally with all 5 run; set by piece 2, the flag lets pieces 0 to 2 run and the loop
    // throws.
    if (c.throws) EXPECT_THROW(run(), Cancelled);
    else EXPECT_NO_THROW(run());
    EXPECT_EQ(record.Total(), c.ran);
    for (int piece = 0; piece < c.ran; ++piece) EXPECT_EQ(record.runs[static_cast<std::size_t>(piece)].load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParallelForCancel,
                         ::testing::Values(CancelCase{"set_before", -1, 0, true},
                                           CancelCase{"set_by_the_first", 0, 1, true},
                                           CancelCase{"set_by_the_third", 2, 3, true},
                                           CancelCase{"set_by_the_last_with_none_left", 4, 5, false},
                                           CancelCase{"never_set", kNever, 5, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Every piece but the first holds its thread until the flag is set, so each
// thread has at most the one piece it had begun when the first one set it.
TEST(ParallelFor, OnManyThreadsStartsNoPieceOnceCancelled) {
    constexpr int kThreads = 6;
    std::atomic<bool> cancel{false};
    Record record(1000);
    EXPECT_THROW(ParallelFor(1000, [&](std::size_t piece) {
        record.Ran(piece);
        if (piece == 0) {
            cancel = true;
            cancel.notify_all();
        } else {
            // Returns at once if the flag is already set, so a piece that begins after the notify
            // does not hang. Piece 0 must be among the first handed out, or all the threads would
            // wait here.
            cancel.wait(false);
        }
    }, {.threads = kThreads, .cancel = &cancel}), Cancelled);
    EXPECT_EQ(record.runs[0].load(), 1);
    EXPECT_GE(record.Total(), 1);
    EXPECT_LE(record.Total(), kThreads);
    for (const auto& runs : record.runs) EXPECT_LE(runs.load(), 1);
}

TEST(ParallelFor, CancelledBeforeItStartsRunsNothingOnAnyThreads) {
    const std::atomic<bool> cancel{true};
    Record record(100);
    EXPECT_THROW(ParallelFor(100, [&](std::size_t piece) { record.Ran(piece); }, {.threads = 8, .cancel = &cancel}),
                 Cancelled);
    EXPECT_EQ(record.Total(), 0);
}

TEST(ParallelFor, ProgressRisesToTheTotalOnTheCallingThread) {
    for (const int threads : {1, 3, 16}) {
        std::vector<std::pair<std::size_t, std::size_t>> told;
        std::set<std::thread::id> tellers;
        ParallelFor(200, [](std::size_t) {}, {.threads = threads, .progress = [&](std::size_t done, std::size_t pieces) {
            told.emplace_back(done, pieces);
            tellers.insert(std::this_thread::get_id());
        }});
        ASSERT_FALSE(told.empty()) << threads << " threads";
        for (std::size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].second, 200u);
            if (i > 0) {
                // Calls may skip counts but must not repeat or fall back, so the number of calls
                // is left open and only the last must be 200.
                EXPECT_GT(told[i].first, told[i - 1].first) << threads << " threads, call " << i;
            }
        }
        EXPECT_EQ(told.back().first, 200u) << threads << " threads";
        EXPECT_EQ(tellers, std::set{std::this_thread::get_id()}) << threads << " threads";
    }
}

TEST(ParallelFor, AThrowingPieceStopsTheLoopAndItsExceptionComesOut) {
    Record alone(10);
    EXPECT_THROW(ParallelFor(10, [&](std::size_t piece) {
        alone.Ran(piece);
        if (piece == 3) throw std::domain_error("piece 3");
    }, {.threads = 1}), std::domain_error);
    // Pieces 0 to 3 ran, the throwing one included.
    EXPECT_EQ(alone.Total(), 4);

    Record many(1000);
    try {
        ParallelFor(1000, [&](std::size_t piece) {
            many.Ran(piece);
            // A hundred pieces would throw (5, 15, up to 995). Which exception comes out depends
            // on scheduling, so only the start of its text is checked.
            if (piece % 10 == 5) throw std::domain_error("piece " + std::to_string(piece));
        }, {.threads = 8});
        ADD_FAILURE() << "no exception came out";
    } catch (const std::domain_error& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 6), "piece ");
    }
    EXPECT_LT(many.Total(), 1000);
    for (const auto& runs : many.runs) EXPECT_LE(runs.load(), 1);
}

TEST(ParallelFor, AThrowingProgressStopsTheLoopToo) {
    Record record(100);
    EXPECT_THROW(ParallelFor(100, [&](std::size_t piece) { record.Ran(piece); },
                             {.threads = 1, .progress = [](std::size_t done, std::size_t) {
                                  // Relies on one thread reporting after each piece: the call with
                                  // 2 done comes before the third piece starts, so the total stays
                                  // 2.
                                  if (done == 2) throw std::domain_error("told");
                              }}),
                 std::domain_error);
    EXPECT_EQ(record.Total(), 2);
}

}  // namespace
}  // namespace zolvena::odds
