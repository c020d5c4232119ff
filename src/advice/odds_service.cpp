/*
 * Works out odds on worker threads and hands the answers back through the owner's Post. OddsClient
 * wraps each callback in ForClient and goes to Impl: a question about a hand enters a Memory and,
 * when new, puts a task on the urgent queue, while Games starts CountGames, which fills the
 * background queue with pieces. Run takes tasks from either queue; Answer stores a result in its
 * Entry and posts it to those waiting. One mutex guards the queues, the memories and the counters,
 * and the engines work with it released.
 */
#include "advice/odds_service.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zolvena::advice {

namespace {

// Answers of a hand in play kept for questions to come; a player asks about
// the last few, the advisor and the recorder about the same one.
constexpr std::size_t kRemembered = 64;

// How often a whole-game count says how far it is, in pieces: of the game's
// count, and of the strategy chart's, whose pieces are larger.
constexpr std::size_t kProgressEvery = 32;
constexpr std::size_t kChartProgressEvery = 8;

template <class T>
struct Entry {
    // Until known is set, value is null and callbacks gather in waiting. Answer changes all three
    // under one lock, so a caller either joins the list or finds the value.
    bool known = false;
    std::shared_ptr<const T> value;
    std::vector<std::function<void(std::shared_ptr<const T>)>> waiting;
};

// Answers by question, the oldest forgotten first once there are too many.
template <class Key, class T>
struct Memory {
    std::map<Key, Entry<T>> entries;
    std::deque<Key> order;

    // Needs the mutex held. Walks from the oldest key and drops known answers until 64 are left:
    // with 65 entries whose oldest is still unknown, that one is stepped over and the next known
    // one goes. If too few are known, the memory stays above 64 for a while. After an erase i
    // stays put, since the next key has moved into its place.
    void Forget() {
        for (std::size_t i = 0; entries.size() > kRemembered && i < order.size();) {
            auto it = entries.find(order[i]);
            if (it != entries.end() && it->second.known) {
                entries.erase(it);
                order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;  // still being worked out: someone waits for it
            }
        }
    }
};

}  // namespace

bool CanValue(const PokerShown& shown) {
    // Looks only at the cards before this one: if box 3 repeated box 1, the search would stop at
    // box 1, short of it, and the deal is refused.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (!IsValidCard(*it) || std::find(shown.begin(), it, *it) != it) return false;
    return true;
}

OddsEngines OddsEngines::Exact() {
    OddsEngines engines;
    engines.holds = [](const PokerShown& shown) -> std::optional<odds::PokerHoldAnalysis> {
        return odds::AnalysePokerHolds(shown);
    };
    engines.decision = AnalyseDecisionAt;
    return engines;
}

struct OddsService::Impl {
    Post post;
    OddsEngines engines;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::atomic<bool> cancelled{false};
    std::deque<Task> urgent;      // a hand in play
    std::deque<Task> background;  // the whole games
    std::vector<std::thread> workers;

    Memory<PokerShown, std::optional<odds::PokerHoldAnalysis>> holds;
    Memory<DecisionCards, std::optional<odds::Decision>> decisions;
    Entry<std::optional<GameFigures>> games;
    std::vector<OddsClient::Progress> gameProgress;

    int holdsValued = 0;
    int decisionsValued = 0;
    int gameCounts = 0;

    void Run() {
        // A thread of its own: the lowered priority reaches nothing else.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kCountingNice);
        for (;;) {
            Task task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !urgent.empty() || !background.empty(); });
                if (stopping) return;
                // Chosen afresh for each task, so a hand's question waits for a running task to
                // end, not for the whole background queue.
                std::deque<Task>& queue = urgent.empty() ? background : urgent;
                task = std::move(queue.front());
                queue.pop_front();
            }
            // A worker outlives any task: the tasks answer their own failures.
            try {
                task();
            } catch (...) {
            }
        }
    }

    // The caller holds the mutex.
    void Queue(std::deque<Task>& queue, Task task) {
        queue.push_back(std::move(task));
        wake.notify_one();
    }

    // Delivers an answer to all who wait for it, on the owner's thread, each
    // on its own: one who fails on it keeps it from none of the others.
    template <class T>
    void Answer(Entry<T>& entry, T value) {
        std::vector<std::function<void(std::shared_ptr<const T>)>> waiting;
        auto shared = std::make_shared<const T>(std::move(value));
        {
            // Posting waits until the lock is released. After that the entry is not touched again,
            // because a known one may be forgotten at once by another question.
            std::lock_guard lock(mutex);
            entry.known = true;
            entry.value = shared;
            waiting.swap(entry.waiting);
        }
        for (auto& done : waiting) post([done = std::move(done), shared] { done(shared); });
    }

    // Nothing, for a question that cannot be valued: later, as any answer.
    template <class T>
    void Refuse(std::function<void(std::shared_ptr<const T>)> done) {
        post([done = std::move(done)] { done(std::make_shared<const T>()); });
    }

    // Asks, under the lock: at once when known, else once worked out.
    template <class T>
    void Ask(Entry<T>& entry, std::function<void(std::shared_ptr<const T>)> done) {
        // A known answer is posted with the mutex held, so Post has to queue it and not run it on
        // the spot: a callback that asks again would lock the same mutex twice.
        if (entry.known) {
            post([done = std::move(done), value = entry.value] { done(value); });
            return;
        }
        entry.waiting.push_back(std::move(done));
    }

    template <class Key, class T, class Work>
    void AskRemembered(Memory<Key, T>& memory, const Key& key, std::function<void(std::shared_ptr<const T>)> done,
                       Work work) {
        std::lock_guard lock(mutex);
        auto [it, added] = memory.entries.try_emplace(key);
        Ask(it->second, std::move(done));
        if (!added) return;
        memory.order.push_back(key);
        memory.Forget();
        Queue(urgent, [this, &memory, key, work] {
            T value{};  // nothing, unless the engine says more
            try {
                // If the engine throws, value stays empty and is remembered like a result, so the
                // same cards are not tried again while their entry lasts.
                value = work(key);
            } catch (...) {
            }
            Entry<T>* entry = nullptr;
            {
                std::lock_guard answering(mutex);
                // Other entries of a map may come and go without moving this one, so the pointer
                // holds after the unlock until Answer marks it known.
                entry = &memory.entries.at(key);  // never forgotten while unknown
            }
            Answer(*entry, std::move(value));
        });
    }

    void CountGames();
};

void OddsService::Impl::CountGames() {
    // The table is the counts' own, so its memory goes back once counted.
    struct Count {
        std::shared_ptr<odds::PokerDrawTable> table;
        std::unique_ptr<odds::PokerGameCount> poker;
        std::unique_ptr<odds::PokerChartCount> chart;  // on the same table
        std::optional<odds::GameOdds> blackJack;
        std::atomic<std::size_t> left{0};
        std::atomic<bool> failed{false};
    };
    auto count = std::make_shared<Count>();
    auto finish = [this, count] {
        std::optional<GameFigures> figures;
        if (!count->failed) {
            try {
                figures = GameFigures{count->poker->Result(), *count->blackJack, count->chart->Result()};
            } catch (...) {
            }
        }
        // Both counts were built on the table, so they go before it. The closures still hold
        // count, and without these resets its memory would stay until the last of them is gone.
        count->chart.reset();
        count->poker.reset();
        count->table.reset();
        Answer(games, std::move(figures));
    };
    auto done = [count, finish] {
        // The atomic decrement lets exactly one thread see zero, whatever order the pieces end in.
        if (--count->left == 0) finish();
    };
    // The chart's pieces take about three times the game's (measured), so
    // they weigh so much more in the share told.
    auto tell = [this, count] {
        constexpr double kChartWeight = 0.75;
        const double game = static_cast<double>(count->poker->DealsDone()) / static_cast<double>(count->poker->Deals());
        const double chart =
            static_cast<double>(count->chart->ClassesDone()) / static_cast<double>(count->chart->Classes());
        // With the game's deals all counted and half the chart's classes done: 0.25 * 1 + 0.75 *
        // 0.5 = 0.625.
        const double share = (1 - kChartWeight) * game + kChartWeight * chart;
        std::vector<OddsClient::Progress> progress;
        {
            std::lock_guard lock(mutex);
            progress = gameProgress;
        }
        if (!progress.empty())
            post([progress = std::move(progress), share] {
                for (const auto& told : progress) told(share);
            });
    };
    // Games calls this with the mutex held, so only this first task is queued here. The table is
    // built on a worker, which then queues the pieces.
    Queue(background, [this, count, finish, done, tell] {
        if (cancelled) return;
        try {
            count->table = std::make_shared<odds::PokerDrawTable>(odds::PokerDeck::Full(), 1, &cancelled);
            count->poker = std::make_unique<odds::PokerGameCount>(*count->table);
            count->chart = std::make_unique<odds::PokerChartCount>(*count->table, odds::PokerStrategyChart(), &cancelled);
        } catch (const odds::Cancelled&) {
            return;  // the service is ending
        } catch (...) {
            // No piece is queued yet, so nothing would count left down; finish is called directly
            // and answers nothing.
            count->failed = true;
            finish();
            return;
        }
        const std::size_t tasks = count->poker->Tasks();
        const std::size_t chartTasks = count->chart->Tasks();
        // Set before the first piece is queued, or an early one could bring it to zero with others
        // still to come. The 1 is the black jack count: 100 poker pieces and 40 of the chart would
        // make 141.
        count->left = tasks + chartTasks + 1;
        std::lock_guard lock(mutex);
        Queue(background, [this, count, done] {
            try {
                count->blackJack = odds::AnalyseGame(odds::FullShoe(), &cancelled);
            } catch (const odds::Cancelled&) {
                // Leaving without done keeps left above zero, so finish never runs on half-counted
                // figures.
                return;  // the service is ending
            } catch (...) {
                // A failed piece still goes on to done; otherwise left would stay above zero and
                // those waiting would get no answer.
                count->failed = true;
            }
            done();
        });
        for (std::size_t task = 0; task < tasks; ++task)
            Queue(background, [this, count, done, tell, task] {
                if (cancelled) return;
                try {
                    count->poker->Count(task);
                } catch (...) {
                    count->failed = true;
                }
                // Pieces 0, 32, 64 and so on report. This comes before done, because the last done
                // runs finish, which releases the counts that tell reads.
                if (task % kProgressEvery == 0) tell();
                done();
            });
        for (std::size_t task = 0; task < chartTasks; ++task)
            Queue(background, [this, count, done, tell, task] {
                if (cancelled) return;
                try {
                    count->chart->Count(task);
                } catch (...) {
                    count->failed = true;
                }
                if (task % kChartProgressEvery == 0) tell();
                done();
            });
    });
}

OddsService::OddsService(Post post, int threads, OddsEngines engines) : impl_(std::make_unique<Impl>()) {
    impl_->post = std::move(post);
    impl_->engines = std::move(engines);
    // Threads start last, once post and engines are in place, as Run may need them at once. Zero
    // or fewer threads asked for still gives one.
    for (int i = 0; i < std::max(1, threads); ++i) impl_->workers.emplace_back([impl = impl_.get()] { impl->Run(); });
}

OddsService::~OddsService() {
    {
        // stopping is set under the mutex so that a worker between testing its condition and
        // sleeping cannot miss the wake-up. cancelled reaches counts already running.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->cancelled = true;
        impl_->urgent.clear();
        impl_->background.clear();
    }
    impl_->wake.notify_all();
    // Tasks hold plain pointers to Impl, so it must outlive the last one running.
    for (std::thread& worker : impl_->workers) worker.join();
}

// hardware_concurrency may return 0 when it cannot tell, giving -1 here, which max lifts to 1; 8
// cores give 7.
int OddsService::DefaultThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1); }

int OddsService::HoldsValued() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->holdsValued;
}

int OddsService::DecisionsValued() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->decisionsValued;
}

int OddsService::GameCountsStarted() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->gameCounts;
}

// ---- the client ---------------------------------------------------------------

struct OddsClient::State {
    int pending = 0;
};

OddsClient::OddsClient(OddsService& service) : service_(service), state_(std::make_shared<State>()) {}

OddsClient::~OddsClient() = default;

int OddsClient::Pending() const { return state_->pending; }

bool OddsClient::GamesCounted() const {
    std::lock_guard lock(service_.impl_->mutex);
    return service_.impl_->games.known;
}

std::optional<GameFigures> OddsClient::CountedGames() const {
    std::lock_guard lock(service_.impl_->mutex);
    const auto& games = service_.impl_->games;
    // A failed count is known too, with nothing inside, so this alone does not tell it from one
    // still running; GamesCounted does.
    return games.known ? *games.value : std::nullopt;
}

namespace {

// The answer for the one who asked, if it is still there.
template <class T>
std::function<void(std::shared_ptr<const T>)> ForClient(std::weak_ptr<void> alive, int& pending,
                                                         OddsClient::Done<T> done) {
    // Counted from the moment of asking. pending refers into the client's State and is touched
    // later only if alive shows that State still exists. Both ends run on the owner's thread, so a
    // plain int will do.
    ++pending;
    return [alive = std::move(alive), &pending, done = std::move(done)](std::shared_ptr<const T> value) {
        if (alive.expired()) return;
        --pending;
        done(*value);
    };
}

}  // namespace

void OddsClient::Holds(const PokerShown& shown, Done<std::optional<odds::PokerHoldAnalysis>> done) {
    OddsService::Impl& impl = *service_.impl_;
    auto answer = ForClient(std::weak_ptr<void>(state_), state_->pending, std::move(done));
    if (!CanValue(shown)) return impl.Refuse(std::move(answer));
    impl.AskRemembered(impl.holds, shown, std::move(answer), [&impl](const PokerShown& cards) {
        {
            std::lock_guard lock(impl.mutex);
            ++impl.holdsValued;
        }
        return impl.engines.holds(cards);
    });
}

void OddsClient::Decision(const DecisionCards& cards, Done<std::optional<odds::Decision>> done) {
    OddsService::Impl& impl = *service_.impl_;
    auto answer = ForClient(std::weak_ptr<void>(state_), state_->pending, std::move(done));
    if (!CanValue(cards)) return impl.Refuse(std::move(answer));
    impl.AskRemembered(impl.decisions, cards, std::move(answer), [&impl](const DecisionCards& asked) {
        {
            std::lock_guard lock(impl.mutex);
            ++impl.decisionsValued;
        }
        return impl.engines.decision(asked);
    });
}

void OddsClient::Games(Done<std::optional<GameFigures>> done, Progress progress) {
    OddsService::Impl& impl = *service_.impl_;
    std::lock_guard lock(impl.mutex);
    // Worked out before Ask, which adds to waiting. gameCounts is never lowered, so one service
    // starts the count once at most.
    const bool first = !impl.games.known && impl.games.waiting.empty() && impl.gameCounts == 0;
    impl.Ask(impl.games, ForClient(std::weak_ptr<void>(state_), state_->pending, std::move(done)));
    if (progress && !impl.games.known)
        impl.gameProgress.push_back([alive = std::weak_ptr<void>(state_), progress = std::move(progress)](double share) {
            if (!alive.expired()) progress(share);
        });
    if (first) {
        ++impl.gameCounts;
        impl.CountGames();
    }
}

}  // namespace zolvena::advice
