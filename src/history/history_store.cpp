#include "history/history_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <map>

#include "core/number_text.h"
#include "history/history_figures.h"
#include "history/history_files.h"
#include "history/history_ledger.h"
#include "history/history_queries.h"
#include "history/set_aside.h"
#include "history/sqlite_db.h"
#include "history/write_queue.h"

namespace zolvena::history {

namespace {

constexpr const char* kNotKept = "История не ведётся: ";

constexpr const char* kInsert =
    "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, held, actions, "
    "final_cards, dealer_cards, player_cards, result, paid, money_after, best_ev, chosen_ev, unconfirmed_from) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
constexpr const char* kUpdate =
    "UPDATE hands SET player = ?1, played_at = ?2, game = ?3, bet = ?4, doubled = ?5, surrendered = ?6, dealt = ?7, "
    "held = ?8, actions = ?9, final_cards = ?10, dealer_cards = ?11, player_cards = ?12, result = ?13, paid = ?14, "
    "money_after = ?15, best_ev = ?16, chosen_ev = ?17, unconfirmed_from = ?18 WHERE id = ?19";
constexpr const char* kDelete = "DELETE FROM hands WHERE id = ?1";
constexpr const char* kDeleteDecisions = "DELETE FROM decisions WHERE hand_id = ?1";
constexpr const char* kInsertDecision =
    "INSERT INTO decisions (hand_id, step, player, game, bet, situation, cards, held, best_held, dealer, seen, shoe, "
    "double_allowed, move, best_move, chosen_value, best_value, cost) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
constexpr const char* kInsertPractice =
    "INSERT INTO practice (player, situation, hand_id, step, played_at, choice, best, cost) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

// The keys of the store's own Append, apart from those its callers give.
constexpr HistorySink::Key kAppendKeys = HistorySink::Key{1} << 62;

// "История не ведётся: файл history.sqlite нельзя записать (нет прав на запись)".
std::string ReasonFor(const sql::Error& error, bool writing) {
    const char* cause = "ошибка базы данных";
    switch (error.Primary()) {
        case SQLITE_PERM:
        case SQLITE_READONLY: cause = "нет прав на запись"; break;
        case SQLITE_CANTOPEN: cause = "нет доступа к файлу или к папке"; break;
        case SQLITE_FULL: cause = "на диске нет места"; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: cause = "его держит другая программа"; break;
        case SQLITE_IOERR: cause = "ошибка чтения или записи диска"; break;
        case SQLITE_NOMEM: cause = "не хватает памяти"; break;
        case SQLITE_INTERRUPT: cause = "файл отвечает слишком долго"; break;
        case SQLITE_CONSTRAINT: cause = "файл отказал в записи"; break;
        default: break;
    }
    return std::string(kNotKept) + "файл history.sqlite нельзя " + (writing ? "записать" : "открыть") + " (" +
           cause + ")";
}

bool IsDamage(const sql::Error& error) {
    return error.Primary() == SQLITE_CORRUPT || error.Primary() == SQLITE_NOTADB;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

struct HistoryStore::Impl {
    using Key = HistorySink::Key;
    std::string path;
    Options options;
    std::optional<sql::Connection> db;
    std::optional<sql::Statement> begin, insert, update, remove, commit, rollback, deleteDecisions, insertDecision,
        insertPractice;
    HistoryStatus status;
    int version = 0;        // of the file as opened
    bool readable = false;  // passed the checks, so it may be read even if not written
    bool writable = false;  // and was written once when opened
    bool looking = false;   // read through an immutable connection: the file as it stood
    FileIdentity lookedAt;  // and which file that was, to see it change
    struct stat lookedStat {};
    std::optional<files::JournalId> journal;  // the generation last recorded
    WriteQueue unwritten;
    std::map<Key, std::int64_t> ids;  // the rows written whose hand may still go on
    Key appended = kAppendKeys;
    bool retrying = false;
    std::function<void()> onStatus;
    mutable std::size_t leftOut = 0;
    files::Lost lostAtStart;

    enum class Found { Ours, Fresh, Damaged, Foreign, Newer, Failed };

    std::chrono::sys_seconds Now() const {
        if (options.now) return options.now();
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }

    ~Impl() {
        // The program is ending: a last wait for the file rather than rows
        // lost, and nobody told, who may be gone already.
        onStatus = nullptr;
        // No retry may come for a store that is gone.
        if (options.retry) options.retry->Stop();
        options.retry = nullptr;
        const bool wrote = writable;
        if (writable) {
            sqlite3_busy_timeout(db->Handle(), kBusyTimeoutMs);
            if (!unwritten.Empty()) Flush();
            // Lost for good: the next start says how many.
            if (!unwritten.Empty()) files::AddLost(path, {unwritten.Rows(), unwritten.Rounds()});
            // No journal is left behind: all of it folded into the file, the
            // log emptied, also while another program has the file open.
            db->SetBound(sql::kWholeFileBound);
            db->Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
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

    void Close() {
        for (auto* statement :
             {&begin, &insert, &update, &remove, &commit, &rollback, &deleteDecisions, &insertDecision, &insertPractice})
            statement->reset();
        readable = writable = looking = false;
        db.reset();
    }

    bool Connect(sql::OpenMode mode) {
        sql::Error error;
        db = sql::Connection::Open(path, mode, error);
        if (!db) {
            Off(ReasonFor(error, false), error.Technical());
            return false;
        }
        db->SetBound(sql::kWholeFileBound);
        sqlite3_busy_timeout(db->Handle(), kBusyTimeoutMs);
        return true;
    }

    void Open() {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!OnlyRegularFiles()) return;
            const FileIdentity identity = IdentityOf(path);
            const Found found = Look();
            if (found == Found::Failed || found == Found::Newer) return;
            if (found == Found::Damaged || found == Found::Foreign) {
                if (attempt > 0 || !SetAsideBad(identity, found == Found::Foreign)) return;
                continue;  // a fresh one, or whatever another copy of the game put there
            }
            if (!Connect(sql::OpenMode::Write)) return ReadOnly();
            const std::optional<int> made = EnsureWritable();
            if (!made) {
                if (attempt > 0 || !SetAsideBad(identity, false)) return;
                Close();
                continue;  // changed between the look and the write
            }
            if (writable) {
                readable = true;
                SayLost();
                files::ReserveLost(path);
            } else {
                ReadOnly();
            }
            return;
        }
    }

    // Nothing that is not a regular file is opened: a FIFO would hold the
    // table's thread in open() for good. A folder under the database's own
    // name is what SQLite cannot open, as it says.
    bool OnlyRegularFiles() {
        const std::optional<std::string> irregular = files::IrregularCompanion(path);
        if (!irregular) return true;
        struct stat info {};
        if (*irregular == path && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            Off(ReasonFor({SQLITE_CANTOPEN, ""}, false), path + " is a folder");
            return false;
        }
        Off(std::string(kNotKept) + FileName(*irregular) + " — не обычный файл, он оставлен как есть",
            *irregular + " is no regular file");
        return false;
    }

    // Decides what the file is without writing a byte of it or of its
    // journal, so that what is set aside or left alone stays as it was: a
    // file that does not begin as SQLite's do is damaged outright; one whose
    // header says a newer version is left unopened; the rest is looked into
    // by a read-only connection, which never checkpoints a journal into the
    // file nor deletes one.
    Found Look() {
        const files::Header header = files::HeaderOf(path);
        switch (header.type) {
            case files::Header::Type::None: return Found::Fresh;
            case files::Header::Type::Foreign: return Found::Damaged;
            case files::Header::Type::Sqlite:
            case files::Header::Type::Unread: break;
        }
        if (header.type == files::Header::Type::Sqlite && header.userVersion > kSchemaVersion) return Newer(header.userVersion);
        const bool journal = files::JournalIdOf(path + "-wal").has_value();
        if (journal && !files::JournalIsOurs(path, files::ReadLogRecord(path))) return Found::Foreign;
        // With no journal beside it the file is all there is to see.
        Found found = Examine(journal ? sql::OpenMode::Read : sql::OpenMode::Look);
        Close();
        if (found == Found::Failed) {
            // A journal left hot by a crash, or a WAL file the read-only
            // connection may not open: only a writer can look.
            status = {};
            found = Examine(sql::OpenMode::Write);
            Close();
        }
        return found;
    }

    Found Newer(std::int64_t fileVersion) {
        Off(std::string(kNotKept) + "файл history.sqlite записан более новой версией игры, он оставлен как есть",
            "user_version " + std::to_string(fileVersion) + " is newer than " + std::to_string(kSchemaVersion));
        return Found::Newer;
    }

    Found Examine(sql::OpenMode mode) {
        if (!Connect(mode)) return Found::Failed;
        const auto failed = [&] {
            const sql::Error error = db->LastError();
            if (IsDamage(error)) return Found::Damaged;
            Off(ReasonFor(error, false), error.Technical());
            return Found::Failed;
        };
        const std::optional<std::int64_t> fileVersion = db->PragmaInt("user_version");
        if (!fileVersion) return failed();
        if (*fileVersion > kSchemaVersion) return Newer(*fileVersion);
        {
            sql::Statement check(*db, "PRAGMA quick_check");
            if (!check.Step()) return failed();
            if (check.Text(0) != "ok") return Found::Damaged;
        }
        const Found shape = ShapeOf(*fileVersion);
        if (shape == Found::Failed) return failed();
        return shape;
    }

    // The whole schema, every object with its SQL, as the program makes it for the version.
    Found ShapeOf(std::int64_t fileVersion) {
        const std::optional<std::vector<schema::Object>> objects = schema::Read(*db);
        if (!objects) return Found::Failed;
        if (fileVersion == 0) return objects->empty() ? Found::Fresh : Found::Damaged;
        const std::vector<schema::Object>* expected = schema::Expected(static_cast<int>(fileVersion));
        if (expected == nullptr) return Found::Damaged;  // below 0
        if (*objects != *expected) {
            status.technical = schema::Difference(*objects, *expected);
            return Found::Damaged;
        }
        version = static_cast<int>(fileVersion);
        return Found::Ours;
    }

    // A file that could not be opened for writing is still shown when it can
    // be read as it stands (in a folder the player may only read, say); the
    // status keeps saying why nothing new is kept.
    void ReadOnly() {
        const HistoryStatus why = status;
        Close();
        const bool opened = files::HeaderOf(path).type == files::Header::Type::Sqlite &&
                            !files::JournalIdOf(path + "-wal") && OpenLooking();
        status = why;
        status.keeping = false;
        if (!opened) Close();
    }

    bool OpenLooking() {
        lookedAt = IdentityOf(path);
        if (::stat(path.c_str(), &lookedStat) != 0 || !Connect(sql::OpenMode::Look)) return false;
        const std::optional<std::int64_t> fileVersion = db->PragmaInt("user_version");
        if (!fileVersion || *fileVersion < 1 || *fileVersion > kSchemaVersion || ShapeOf(*fileVersion) != Found::Ours)
            return false;
        readable = looking = true;
        db->SetBound(sql::kReadBound);
        return true;
    }

    // An immutable connection does not see another program change the file:
    // looked at again when it did.
    void LookAgainIfChanged() {
        if (!looking) return;
        struct stat now {};
        const bool same = ::stat(path.c_str(), &now) == 0 && now.st_ino == lookedStat.st_ino &&
                          now.st_dev == lookedStat.st_dev && now.st_size == lookedStat.st_size &&
                          now.st_mtim.tv_sec == lookedStat.st_mtim.tv_sec &&
                          now.st_mtim.tv_nsec == lookedStat.st_mtim.tv_nsec;
        if (same) return;
        const HistoryStatus why = status;
        Close();
        if (files::IrregularCompanion(path) || files::JournalIdOf(path + "-wal") || !OpenLooking()) Close();
        status = why;
    }

    // Rows and practice rounds the last run could not write before it ended.
    void SayLost() {
        files::Lost lost;
        switch (files::ReadLost(path, lost)) {
            case files::LostRead::Missing: return;
            case files::LostRead::Unreadable:
                Notice("При прошлом выходе из игры часть истории могла не попасть в файл: счёт потерянного "
                       "(history.sqlite-lost) не читается.");
                files::ClearLost(path);
                return;
            case files::LostRead::Read: break;
        }
        lostAtStart = lost;
        files::ClearLost(path);
        std::vector<std::string> parts;
        if (lost.rows > 0) parts.push_back("раздачи и игры: " + std::to_string(lost.rows));
        if (lost.rounds > 0) parts.push_back("итоги тренировки: " + std::to_string(lost.rounds));
        if (parts.empty()) return;
        std::string said = "При прошлом выходе из игры в историю не попали " + parts.front();
        if (parts.size() > 1) said += "; " + parts.back();
        Notice(said + ".");
    }

    void Notice(const std::string& said) { status.notice = status.notice.empty() ? said : status.notice + " " + said; }

    bool SetAsideBad(const FileIdentity& identity, bool foreignJournal) {
        const SetAsideResult moved = SetAside(path, identity, Now());
        if (moved.kind == SetAsideResult::Kind::Failed) {
            Off(std::string(kNotKept) + (foreignJournal ? "рядом с history.sqlite лежит чужой журнал, и отложить их не удалось"
                                                        : "файл history.sqlite повреждён, и отложить его не удалось"),
                moved.error);
            return false;
        }
        status.setAsidePath = moved.newPath;
        if (moved.kind == SetAsideResult::Kind::Moved) {
            status.notice = foreignJournal ? "Рядом с историей лежал журнал другой истории (history.sqlite-wal). "
                                             "История и журнал отложены как " +
                                                 FileName(moved.newPath) + ", начата новая история."
                                           : "Файл истории был повреждён. Он отложен как " + FileName(moved.newPath) +
                                                 ", начата новая история.";
        }
        // Whatever the set-aside file's record said is not the new one's.
        files::WriteLogRecord(path, std::nullopt);
        status.keeping = false;
        return true;
    }

    // Switches to WAL, makes or upgrades the schema and proves the file
    // writable by writing the schema version in the same transaction. Nothing
    // when the file turned out not to be ours after all (another program
    // changed it since the look).
    std::optional<int> EnsureWritable() {
        // A file system that cannot share memory keeps the rollback journal; SQLite's locks still hold.
        db->Exec("PRAGMA journal_mode=WAL");
        db->Exec("PRAGMA synchronous=NORMAL");
        // A log this run begins is the history's own from its first frame on,
        // before its generation can be recorded.
        if (!files::JournalIdOf(path + "-wal")) files::WriteFreshLogRecord(path);
        const auto writeFailed = [&] {
            WriteFailed(db->LastError());
            db->Exec("ROLLBACK");
            return std::optional<int>(0);
        };
        if (!db->Exec("BEGIN IMMEDIATE")) return writeFailed();
        const std::optional<std::int64_t> fileVersion = db->PragmaInt("user_version");
        if (!fileVersion) return writeFailed();
        if (*fileVersion > kSchemaVersion) {
            db->Exec("ROLLBACK");
            Newer(*fileVersion);
            return 0;
        }
        const Found shape = ShapeOf(*fileVersion);
        if (shape == Found::Failed) return writeFailed();
        if (shape == Found::Damaged) {
            db->Exec("ROLLBACK");
            return std::nullopt;
        }
        if (*fileVersion < kSchemaVersion) {
            if (const sql::Error failed = schema::Upgrade(*db, static_cast<int>(*fileVersion)); failed) {
                WriteFailed(failed);
                db->Exec("ROLLBACK");
                return 0;
            }
        } else if (!db->Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str())) {
            return writeFailed();
        }
        if (!db->Exec("COMMIT")) return writeFailed();
        version = kSchemaVersion;
        RecordJournal();
        // From here on the table's own thread writes: it never waits for another program.
        sqlite3_busy_timeout(db->Handle(), 0);
        // The journal stays small: folded into the file every hundred pages.
        db->Exec("PRAGMA wal_autocheckpoint = 100");
        db->Exec("PRAGMA journal_size_limit = 1048576");
        db->SetBound(sql::kWriteBound);

        begin.emplace(*db, "BEGIN IMMEDIATE");
        insert.emplace(*db, kInsert);
        update.emplace(*db, kUpdate);
        remove.emplace(*db, kDelete);
        commit.emplace(*db, "COMMIT");
        rollback.emplace(*db, "ROLLBACK");
        deleteDecisions.emplace(*db, kDeleteDecisions);
        insertDecision.emplace(*db, kInsertDecision);
        insertPractice.emplace(*db, kInsertPractice);
        for (auto* statement :
             {&begin, &insert, &update, &remove, &commit, &rollback, &deleteDecisions, &insertDecision, &insertPractice})
            if ((*statement)->Failed()) return writeFailed();
        writable = true;
        Kept();
        return kSchemaVersion;
    }

    // The log's generation, once it changed: what the next start trusts.
    void RecordJournal() {
        const std::optional<files::JournalId> now = files::JournalIdOf(path + "-wal");
        if (!now || now == journal) return;
        journal = now;
        files::WriteLogRecord(path, now);
    }

    void WriteFailed(const sql::Error& error) { Off(ReasonFor(error, true), error.Technical()); }

    void Kept() {
        status.keeping = true;
        status.reason.clear();
        status.technical.clear();
    }

    bool Put(Key key, const HandRecord& row, bool last) {
        if (!writable) return false;
        unwritten.PutRow(key, row, last);
        Flush();
        return unwritten.Empty();
    }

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
        const bool wasKeeping = status.keeping;
        while (!unwritten.Empty() && Write(unwritten.Front())) unwritten.PopFront();
        if (unwritten.Empty()) {
            Kept();
            if (options.retry && retrying) options.retry->Stop();
            retrying = false;
        } else if (options.retry && !retrying) {
            retrying = true;
            options.retry->Start(kRetry, [this] {
                retrying = false;
                Flush();
            });
        }
        if (onStatus && (wasKeeping != status.keeping || !status.keeping)) onStatus();
    }

    bool Write(const WriteQueue::Waiting& waiting) {
        effect = {};
        const bool ok = Transaction([&] { return WriteOne(waiting); });
        if (!ok) return false;
        // What the write learned of the row's id holds once it is committed.
        if (effect.newId) ids.emplace(waiting.key, *effect.newId);
        if (effect.finished) ids.erase(waiting.key);
        if (waiting.row) figures::Advance(*db, waiting.row->player);
        RecordJournal();
        return true;
    }

    template <class Body>
    bool Transaction(Body&& body) {
        if (!begin->Run()) {
            WriteFailed(db->LastError());
            return false;
        }
        if (!body() || !commit->Run()) {
            WriteFailed(db->LastError());
            rollback->Run();
            return false;
        }
        return true;
    }

    bool WriteOne(const WriteQueue::Waiting& waiting) {
        if (waiting.practice) return WritePractice(*waiting.practice);
        if (waiting.entry) return ledger::WriteEntry(*db, *waiting.entry);
        const auto id = ids.find(waiting.key);
        if (!waiting.row) {
            if (id == ids.end()) return true;  // never written
            effect.finished = true;
            return remove->Bind(1, id->second).Run();
        }
        sql::Statement& change = id == ids.end() ? *insert : *update;
        Bind(change, *waiting.row);
        if (id != ids.end()) change.Bind(19, id->second);
        if (!change.Run()) return false;
        const std::int64_t written = id != ids.end() ? id->second : db->LastInsertId();
        if (!WriteDecisions(*waiting.row, written)) return false;
        if (!waiting.last && id == ids.end()) effect.newId = written;
        if (waiting.last && id != ids.end()) effect.finished = true;
        return true;
    }

    struct Effect {
        std::optional<std::int64_t> newId;  // the row of the key is in the file under this id
        bool finished = false;              // nothing more comes for the key
    } effect;

    static void Bind(sql::Statement& change, const HandRecord& row) {
        const bool poker = row.game == Game::Poker;
        change.Bind(1, row.player).Bind(2, UtcText(row.playedAt)).Bind(3, GameName(row.game)).Bind(4, row.bet);
        change.Bind(5, poker ? 0 : int{row.doubled}).Bind(6, poker ? 0 : int{row.surrendered});
        change.Bind(7, CardsText(row.dealt));
        if (poker) change.Bind(8, CardsText(row.held)).BindNull(9).Bind(10, CardsText(row.finalCards)).BindNull(11).BindNull(12);
        else change.BindNull(8).Bind(9, row.actions).BindNull(10).Bind(11, CardsText(row.dealerCards)).Bind(12, CardsText(row.playerCards));
        change.Bind(13, row.result).Bind(14, row.paid).Bind(15, row.moneyAfter).Bind(16, row.bestEv).Bind(17, row.chosenEv);
        change.Bind(18, row.unconfirmedFrom);
    }

    // The row's decisions as it has them now, in the row's transaction.
    bool WriteDecisions(const HandRecord& row, std::int64_t handId) {
        if (!deleteDecisions->Bind(1, handId).Run()) return false;
        for (std::size_t step = 0; step < row.decisions.size(); ++step) {
            const DecisionRecord& d = row.decisions[step];
            sql::Statement& s = *insertDecision;
            const bool blackJack = IsBlackJack(d);
            s.Bind(1, handId).Bind(2, static_cast<std::int64_t>(step)).Bind(3, row.player).Bind(4, GameName(row.game));
            s.Bind(5, row.bet).Bind(6, SituationKey(d)).Bind(7, CardsText(d.cards));
            if (blackJack) {
                s.BindNull(8).BindNull(9).Bind(10, int{d.dealer}).Bind(11, CountsText(d.seen)).Bind(12, CountsText(d.shoe));
                s.Bind(13, int{d.doubleAllowed}).Bind(14, std::string_view(&d.move, 1)).Bind(15, std::string_view(&d.bestMove, 1));
            } else {
                s.Bind(8, CardsText(d.held));
                if (d.bestHeld) s.Bind(9, CardsText(*d.bestHeld));
                else s.BindNull(9);
                s.BindNull(10).BindNull(11).BindNull(12).BindNull(13).BindNull(14).BindNull(15);
            }
            s.Bind(16, d.chosenValue).Bind(17, d.bestValue).Bind(18, CostAt(d, row.bet));
            if (!s.Run()) return false;
        }
        return true;
    }

    bool WritePractice(const PracticeRecord& p) {
        return insertPractice->Bind(1, p.player)
            .Bind(2, p.situation)
            .Bind(3, p.handId)
            .Bind(4, p.step)
            .Bind(5, UtcText(p.playedAt))
            .Bind(6, p.choice)
            .Bind(7, int{p.best})
            .Bind(8, p.cost)
            .Run();
    }

    // Runs a reading on the file as it is now.
    template <class Read>
    auto Reading(Read&& read) -> decltype(read()) {
        LookAgainIfChanged();
        if (!readable || !db) return std::nullopt;
        const std::chrono::milliseconds bound = db->Bound();
        db->SetBound(sql::kReadBound);
        auto result = read();
        db->SetBound(bound);
        return result;
    }

    // No operation throws: an error inside is said as the reason nothing is kept.
    template <class Call, class Failed>
    auto Guarded(Call&& call, Failed failed) -> decltype(call()) {
        try {
            return call();
        } catch (const std::exception& error) {
            Off(std::string(kNotKept) + "внутренняя ошибка", error.what());
            return failed;
        }
    }

    void Reconcile(const std::vector<std::pair<std::string, std::int64_t>>& money) {
        if (!writable || !unwritten.Empty()) return;
        ledger::Reconciled found;
        db->SetBound(sql::kWholeFileBound);
        const bool ok = Transaction([&] { return ledger::Reconcile(*db, money, lostAtStart.rows, Now(), found); });
        db->SetBound(sql::kWriteBound);
        if (!ok) return;
        for (const auto& [player, difference] : found.differences) figures::Advance(*db, player);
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
            for (std::size_t i = 0; i < found.differences.size(); ++i)
                said += (i == 0 ? " " : ", ") + found.differences[i].first + " " +
                        SignedDollars(found.differences[i].second);
            Notice(said + ".");
        }
    }
};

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

HistoryStore::~HistoryStore() = default;

const HistoryStatus& HistoryStore::Status() const { return impl_->status; }

std::string HistoryStore::Path() const { return impl_->path; }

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

void HistoryStore::SetOnStatus(std::function<void()> onStatus) { impl_->onStatus = std::move(onStatus); }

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
