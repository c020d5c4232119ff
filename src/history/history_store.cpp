/*
 * Queues rows, practice rounds and ledger entries, writes them to the SQLite file one transaction
 * at a time, and reads them back per player. A write goes into the queue, and Flush hands the
 * front of it to Write until the file refuses; what is left goes with the next call or retry. A
 * reading sees the file alone, so what still waits is not in it. The ids map ties a caller's key
 * to its row between writes, so a hand that goes on updates one row. Calls that write or read pass
 * through Guarded, which turns an exception into a status.
 */
#include "history/history_store.h"

#include <sqlite3.h>

#include <exception>
#include <map>

#include "core/number_text.h"
#include "history/history_figures.h"
#include "history/history_files.h"
#include "history/history_ledger.h"
#include "history/history_opening.h"
#include "history/history_queries.h"
#include "history/row_writer.h"
#include "history/sqlite_db.h"
#include "history/write_queue.h"

namespace zolvena::history {

namespace {

// The keys of the store's own Append, apart from those its callers give.
constexpr HistorySink::Key kAppendKeys = HistorySink::Key{1} << 62;

// The last return is reached only by a value outside the enum's named forms.
std::string Plural(std::int64_t n, const char* one, const char* few, const char* many) {
    switch (CountFormOf(n)) {
        case CountForm::One: return one;
        case CountForm::Few: return few;
        case CountForm::Many: return many;
    }
    return many;
}

// "+$600", "−$1 200": the ledger's amounts in the windows' style.
std::string SignedDollars(std::int64_t amount) { return (amount > 0 ? "+" : "") + DollarsText(amount); }

}  // namespace

// The history as opened (history_opening.h), and what is written to it since.
struct HistoryStore::Impl : OpenedHistory {
    using Key = HistorySink::Key;
    std::string path;
    Options options;
    std::optional<RowWriter> writer;
    std::optional<files::JournalId> journal;  // the generation last recorded
    WriteQueue unwritten;
    // An id enters when an insert with last false is committed, and leaves with the last write or
    // the removal of its row. Until then a further Put under the same key updates that row.
    std::map<Key, std::int64_t> ids;  // the rows written whose hand may still go on
    // Raised before use, so the first Append gets 2^62 + 1. Callers' keys have to stay below this
    // range, or an Append could be taken for one of their rows.
    Key appended = kAppendKeys;
    // True from starting the timer until it fires or the queue empties, so that refused writes in
    // between do not start it again.
    bool retrying = false;
    std::function<void()> onStatus;
    mutable std::size_t leftOut = 0;

    std::chrono::sys_seconds Now() const {
        if (options.now) return options.now();
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }

    // Runs once, from the constructor. A store that may only read returns early with no writer, so
    // every writing path tests writable before it uses the writer.
    void Open() {
        // Assigns only the OpenedHistory part; path, options, the queue and the ids belong to Impl
        // and stay as they are.
        static_cast<OpenedHistory&>(*this) = OpenHistory(path, Now());
        if (!writable) return;
        writer.emplace(*db);
        // The file can still be read when the writer's statements cannot be prepared: only
        // writable is cleared, and db stays open. The error is taken from db before anything else
        // uses it.
        if (!writer->Ready()) {
            WriteFailed(db->LastError());
            writable = false;
            return;
        }
        RecordJournal();
    }

    ~Impl() {
        // The program is ending: a last wait for the file rather than rows
        // lost, and nobody told, who may be gone already.
        onStatus = nullptr;
        // No retry may come for a store that is gone.
        if (options.retry) options.retry->Stop();
        options.retry = nullptr;
        // Remembered here because Close clears writable, and the check after it must know whether
        // this store wrote.
        const bool wrote = writable;
        if (writable) {
            // Set before the last Flush, so that a lock held by another program is waited for.
            // That Flush starts no timer and calls nobody, since retry and onStatus are already
            // null.
            sqlite3_busy_timeout(db->Handle(), kBusyTimeoutMs);
            if (!unwritten.Empty()) Flush();
            // Lost for good: the next start says how many.
            if (!unwritten.Empty()) files::AddLost(path, {unwritten.Rows(), unwritten.Rounds()});
            // No journal is left behind: all of it folded into the file, the
            // log emptied, also while another program has the file open.
            db->SetBound(sql::kWholeFileBound);
            db->Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        // Must come before the look at the -wal file: SQLite removes the journal when the last
        // connection closes.
        Close();
        // The last to close took the journal away: none is to be found beside
        // the file until this program writes again.
        if (wrote && files::KindOf(path + "-wal") == files::Kind::Missing) files::WriteLogRecord(path, std::nullopt);
    }

    void Off(std::string reason, std::string technical) {
        status.keeping = false;
        status.reason = std::move(reason);
        status.technical = std::move(technical);
    }

    // The writer was built on *db, so it goes first. The flags fall before db is reset, and later
    // calls then find a store that neither writes nor reads.
    void Close() {
        writer.reset();
        readable = writable = looking = false;
        db.reset();
    }

    // The log's generation, once it changed: what the next start trusts.
    void RecordJournal() {
        // A missing journal, or the generation already recorded, writes nothing, so calling this
        // after every write costs one look at the journal rather than a new record each time.
        const std::optional<files::JournalId> now = files::JournalIdOf(path + "-wal");
        if (!now || now == journal) return;
        journal = now;
        files::WriteLogRecord(path, now);
    }

    void WriteFailed(const sql::Error& error) { Off(ReasonFor(error, true), error.Technical()); }
    // Several findings share the one notice, joined by a space, so what the opening said is not
    // lost when Reconcile adds its own.
    void Notice(const std::string& said) { status.notice = status.notice.empty() ? said : status.notice + " " + said; }

    void Kept() {
        status.keeping = true;
        status.reason.clear();
        status.technical.clear();
    }

    // True only when the whole queue went out, so an older row still waiting also makes it false.
    // On a writable store false means not yet; on any other the row is not even queued.
    bool Put(Key key, const HandRecord& row, bool last) {
        if (!writable) return false;
        unwritten.PutRow(key, row, last);
        Flush();
        return unwritten.Empty();
    }

    // The queue is told whether the key has a row in the file: one written must be deleted there,
    // while one that only waits needs no trace.
    void Remove(Key key) {
        if (!writable) return;
        unwritten.Remove(key, ids.contains(key));
        Flush();
    }

    bool PutPractice(const PracticeRecord& practice) {
        if (!writable) return false;
        unwritten.PutPractice(practice);
        Flush();
        return unwritten.Empty();
    }

    bool PutEntry(const LedgerEntry& entry) {
        if (!writable) return false;
        unwritten.PutEntry(entry);
        Flush();
        return unwritten.Empty();
    }

    // Writes what waits, in order, until the file refuses; what it refused
    // waits for the next write or the next retry.
    void Flush() {
        // Taken before the loop, because Write changes the status through WriteFailed as soon as
        // the file refuses.
        const bool wasKeeping = status.keeping;
        while (!unwritten.Empty() && Write(unwritten.Front())) unwritten.PopFront();
        if (unwritten.Empty()) {
            Kept();
            // Rows can also go out with an ordinary write while the timer still runs; it has
            // nothing left to do then.
            if (options.retry && retrying) options.retry->Stop();
            retrying = false;
        } else if (options.retry && !retrying) {
            retrying = true;
            // The callback clears retrying before it flushes. If the file refuses again, Flush
            // finds it false and starts the timer anew; otherwise the retries would end after the
            // first.
            options.retry->Start(kRetry, [this] {
                retrying = false;
                Flush();
            });
        }
        // Called after every attempt that leaves something waiting, and once when keeping begins
        // again. Success after success stays silent: with both flags true neither half of the
        // condition holds.
        if (onStatus && (wasKeeping != status.keeping || !status.keeping)) onStatus();
    }

    // One thing that waits, in a transaction of its own.
    bool Write(const WriteQueue::Waiting& waiting) {
        // Looked up before the transaction, and it decides between update and insert. The iterator
        // stays valid to the end, as adding to a std::map moves no other element.
        const auto id = ids.find(waiting.key);
        std::optional<std::int64_t> written;
        const bool ok = Transaction([&] {
            if (waiting.practice) return writer->Practice(*waiting.practice);
            if (waiting.entry) return ledger::WriteEntry(*db, *waiting.entry);
            if (!waiting.row) return id == ids.end() || writer->Remove(id->second);  // never written: nothing to take back
            if (id != ids.end()) return writer->Update(id->second, *waiting.row);
            written = writer->Insert(*waiting.row);
            return written.has_value();
        });
        // ids is untouched on failure, so the next attempt at the same item makes the same choice
        // again. Flush leaves the item at the front, which keeps the order.
        if (!ok) return false;
        // What the write learned of the row's id holds once it is committed.
        if (waiting.row && !waiting.last && written) ids.emplace(waiting.key, *written);
        // Once its key is forgotten the row is finished: Write would insert a new row for a later
        // one under that key.
        if ((waiting.last || !waiting.row) && id != ids.end()) ids.erase(id);
        // Comes after the commit, so the summing of blocks is no part of the row's own
        // transaction.
        if (waiting.row) figures::Advance(*db, waiting.row->player);
        RecordJournal();
        return true;
    }

    // Body returns false to give the transaction up. True comes back only after a successful
    // commit, so callers may change their own state on it.
    template <class Body>
    bool Transaction(Body&& body) {
        if (!writer->Begin()) {
            WriteFailed(db->LastError());
            return false;
        }
        if (!body() || !writer->Commit()) {
            // The error is read before Rollback, whose own statement could replace it in the
            // connection.
            WriteFailed(db->LastError());
            writer->Rollback();
            return false;
        }
        return true;
    }

    // Runs a reading on the file as it is now.
    template <class Read>
    auto Reading(Read&& read) -> decltype(read()) {
        // Looking again may replace the connection and the flags, so they are tested only
        // afterwards.
        LookAgainIfChanged(path, *this);
        if (!readable || !db) return std::nullopt;
        const std::chrono::milliseconds bound = db->Bound();
        // A reading gets its own time bound, and the earlier one is put back for whatever uses the
        // connection next.
        db->SetBound(sql::kReadBound);
        auto result = read();
        db->SetBound(bound);
        return result;
    }

    // No operation throws: an error inside is said as the reason nothing is kept.
    template <class Call, class Failed>
    auto Guarded(Call&& call, Failed failed) -> decltype(call()) {
        // The call must return a value, so operations without one return true from their lambda
        // and the result is dropped.
        try {
            return call();
        } catch (const std::exception& error) {
            Off(std::string(kNotKept) + "внутренняя ошибка", error.what());
            return failed;
        }
    }

    void Reconcile(const std::vector<std::pair<std::string, std::int64_t>>& money) {
        // With rows still waiting the file lags behind the money, and the gap would be entered as
        // a difference no row explains.
        if (!writable || !unwritten.Empty()) return;
        ledger::Reconciled found;
        // The check covers all the players given in one transaction, so it runs under the
        // whole-file bound; the write bound returns whether it succeeds or not.
        db->SetBound(sql::kWholeFileBound);
        const bool ok = Transaction([&] { return ledger::Reconcile(*db, money, lostAtStart.rows, Now(), found); });
        db->SetBound(sql::kWriteBound);
        if (!ok) return;
        RecordJournal();
        if (found.voided > 0 || found.undone > 0)
            Notice("Ставка, которую users.pin не успел сохранить, снята из истории: " +
                   std::to_string(found.voided + found.undone) + ".");
        if (!found.differences.empty()) {
            std::string said = lostAtStart.rows > 0 ? "Деньги, которых история не знала (её последние " +
                                                          std::to_string(lostAtStart.rows) + " " +
                                                          Plural(lostAtStart.rows, "запись", "записи", "записей") +
                                                          " не сохранились), записаны отдельно:"
                                                    : "Деньги в users.pin, которых история не знала, записаны отдельно:";
            // Differences of 600 for A and -1200 for B read " A +$600, B −$1 200" after the colon.
            for (std::size_t i = 0; i < found.differences.size(); ++i)
                said += (i == 0 ? " " : ", ") + found.differences[i].first + " " +
                        SignedDollars(found.differences[i].second);
            Notice(said + ".");
        }
    }
};

// A failed opening still gives a usable object: Close drops whatever was half open, then Off says
// why, and later writes return false.
HistoryStore::HistoryStore(const std::string& appPath, Options options) : impl_(std::make_unique<Impl>()) {
    try {
        impl_->path = appPath + kHistoryFileName;
        impl_->options = std::move(options);
        impl_->Open();
    } catch (const std::exception& error) {
        impl_->Close();
        impl_->Off(std::string(kNotKept) + "внутренняя ошибка", error.what());
    }
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
HistoryStore::~HistoryStore() = default;

const HistoryStatus& HistoryStore::Status() const { return impl_->status; }

std::string HistoryStore::Path() const { return impl_->path; }

// Each call takes a new key and passes last as true, so an appended row is never updated and
// leaves nothing in ids.
bool HistoryStore::Append(const HandRecord& row) { return Put(++impl_->appended, row, true); }

bool HistoryStore::Put(Key key, const HandRecord& row, bool last) {
    return impl_->Guarded([&] { return impl_->Put(key, row, last); }, false);
}

void HistoryStore::Remove(Key key) {
    impl_->Guarded([&] { impl_->Remove(key); return true; }, false);
}

bool HistoryStore::PutEntry(const LedgerEntry& entry) {
    return impl_->Guarded([&] { return impl_->PutEntry(entry); }, false);
}

bool HistoryStore::PutPractice(const PracticeRecord& practice) {
    return impl_->Guarded([&] { return impl_->PutPractice(practice); }, false);
}

std::size_t HistoryStore::Unwritten() const { return impl_->unwritten.Size(); }

// A failure while opening came before any callback could be set, so the caller has to read Status
// once itself.
void HistoryStore::SetOnStatus(std::function<void()> onStatus) { impl_->onStatus = std::move(onStatus); }

// Stays true while rows wait, unlike Status().keeping; PracticeRound uses it to tell a round that
// waits from one that is not kept.
bool HistoryStore::KeepsPractice() const { return impl_->writable; }

std::size_t HistoryStore::LeftOut() const { return impl_->leftOut; }

void HistoryStore::Reconcile(const std::vector<std::pair<std::string, std::int64_t>>& money) {
    impl_->Guarded([&] { impl_->Reconcile(money); return true; }, false);
}

std::optional<std::vector<HandRecord>> HistoryStore::ReadHands(const std::string& player) const {
    return impl_->Guarded([&] { return impl_->Reading([&] { return queries::Hands(*impl_->db, player); }); },
                   std::nullopt);
}

std::optional<std::vector<Mistake>> HistoryStore::ReadMistakes(const std::string& player, std::size_t most) const {
    return impl_->Guarded([&] {
        return impl_->Reading([&] {
            return queries::Mistakes(*impl_->db, impl_->version, player, most, impl_->leftOut);
        });
    }, std::nullopt);
}

std::optional<std::vector<PracticeRecord>> HistoryStore::ReadPractice(const std::string& player) const {
    return impl_->Guarded([&] {
        // The return type is spelled out because the two returns differ in type. A file below
        // version 3 has no practice table, so nothing is asked of it.
        return impl_->Reading([&]() -> std::optional<std::vector<PracticeRecord>> {
            if (impl_->version < 3) return std::nullopt;
            return queries::Practice(*impl_->db, player, impl_->leftOut);
        });
    }, std::nullopt);
}

std::optional<std::vector<LedgerEntry>> HistoryStore::ReadEntries(const std::string& player) const {
    return impl_->Guarded([&] {
        return impl_->Reading([&] { return queries::Entries(*impl_->db, impl_->version, player); });
    }, std::nullopt);
}

std::optional<HistoryStatistics> HistoryStore::Statistics(const std::string& player) const {
    return impl_->Guarded([&] {
        return impl_->Reading([&] { return figures::Read(*impl_->db, player, impl_->writable); });
    }, std::nullopt);
}

}  // namespace zolvena::history
