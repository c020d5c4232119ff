#include "history/history_opening.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "history/history_schema.h"
#include "history/set_aside.h"

namespace zolvena::history {

namespace {

bool IsDamage(const sql::Error& error) {
    return error.Primary() == SQLITE_CORRUPT || error.Primary() == SQLITE_NOTADB;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Opener : OpenedHistory {
    std::string path;
    std::chrono::sys_seconds now;

    enum class Found { Ours, Fresh, Damaged, Foreign, Newer, Failed };

    void Off(std::string reason, std::string technical) {
        status.keeping = false;
        status.reason = std::move(reason);
        status.technical = std::move(technical);
    }

    void Close() {
        readable = writable = looking = false;
        db.reset();
    }

    void WriteFailed(const sql::Error& error) { Off(ReasonFor(error, true), error.Technical()); }

    void Kept() {
        status.keeping = true;
        status.reason.clear();
        status.technical.clear();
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
        if (header.type == files::Header::Type::Sqlite && header.userVersion > schema::kVersion) return Newer(header.userVersion);
        const bool journal = files::JournalIdOf(path + "-wal").has_value();
        if (journal && !files::JournalIsOurs(path, files::ReadLogRecord(path))) return Found::Foreign;
        // With no journal beside it the file is all there is to see.
        Found found = Examine(journal ? sql::OpenMode::Read : sql::OpenMode::Look);
        Close();
        if (found == Found::Failed) {
            // A journal left hot by a crash, or a WAL file the read-only
            // connection may not open: only a writer can look.
            status.reason.clear();
            status.technical.clear();
            found = Examine(sql::OpenMode::Write);
            Close();
        }
        return found;
    }

    Found Newer(std::int64_t fileVersion) {
        Off(std::string(kNotKept) + "файл history.sqlite записан более новой версией игры, он оставлен как есть",
            "user_version " + std::to_string(fileVersion) + " is newer than " + std::to_string(schema::kVersion));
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
        if (*fileVersion > schema::kVersion) return Newer(*fileVersion);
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
        lookedAt = files::StampOf(path);
        if (!lookedAt || !Connect(sql::OpenMode::Look)) return false;
        const std::optional<std::int64_t> fileVersion = db->PragmaInt("user_version");
        if (!fileVersion || *fileVersion < 1 || *fileVersion > schema::kVersion || ShapeOf(*fileVersion) != Found::Ours)
            return false;
        readable = looking = true;
        db->SetBound(sql::kReadBound);
        return true;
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
        if (lost.rounds > 0) parts.push_back("итоги отработки: " + std::to_string(lost.rounds));
        if (parts.empty()) return;
        std::string said = "При прошлом выходе из игры в историю не попали " + parts.front();
        if (parts.size() > 1) said += "; " + parts.back();
        Notice(said + ".");
    }

    void Notice(const std::string& said) { status.notice = status.notice.empty() ? said : status.notice + " " + said; }

    bool SetAsideBad(const FileIdentity& identity, bool foreignJournal) {
        const SetAsideResult moved = SetAside(path, identity, now);
        if (moved.kind == SetAsideResult::Kind::Failed) {
            Off(std::string(kNotKept) + (foreignJournal ? "рядом с history.sqlite лежит чужой журнал, и отложить их не удалось"
                                                        : "файл history.sqlite повреждён, и отложить его не удалось"),
                moved.error);
            return false;
        }
        status.setAsidePath = moved.newPath;
        if (moved.kind == SetAsideResult::Kind::Moved) {
            status.notice = foreignJournal
                                ? "Файл истории не подходил к лежавшему рядом файлу изменений. Оба сохранены под именем " +
                                      FileName(moved.newPath) + ", ничего не удалено; история начата заново."
                                : "Файл истории был повреждён. Он сохранён под именем " + FileName(moved.newPath) +
                                      ", ничего не удалено; история начата заново.";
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
        if (*fileVersion > schema::kVersion) {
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
        if (*fileVersion < schema::kVersion) {
            if (const sql::Error failed = schema::Upgrade(*db, static_cast<int>(*fileVersion)); failed) {
                WriteFailed(failed);
                db->Exec("ROLLBACK");
                return 0;
            }
        } else if (!db->Exec(("PRAGMA user_version = " + std::to_string(schema::kVersion)).c_str())) {
            return writeFailed();
        }
        if (!db->Exec("COMMIT")) return writeFailed();
        version = schema::kVersion;
        // From here on the table's own thread writes: it never waits for another program.
        sqlite3_busy_timeout(db->Handle(), 0);
        // The journal stays small: folded into the file every hundred pages.
        db->Exec("PRAGMA wal_autocheckpoint = 100");
        db->Exec("PRAGMA journal_size_limit = 1048576");
        db->SetBound(sql::kWriteBound);
        writable = true;
        Kept();
        return schema::kVersion;
    }
};

}  // namespace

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


OpenedHistory OpenHistory(const std::string& path, std::chrono::sys_seconds now) {
    Opener opener;
    opener.path = path;
    opener.now = now;
    opener.Open();
    return std::move(static_cast<OpenedHistory&>(opener));
}

void LookAgainIfChanged(const std::string& path, OpenedHistory& history) {
    if (!history.looking || files::StampOf(path) == history.lookedAt) return;
    Opener opener;
    static_cast<OpenedHistory&>(opener) = std::move(history);
    opener.path = path;
    const HistoryStatus why = opener.status;
    opener.Close();
    if (files::IrregularCompanion(path) || files::JournalIdOf(path + "-wal") || !opener.OpenLooking()) opener.Close();
    opener.status = why;
    history = std::move(static_cast<OpenedHistory&>(opener));
}

}  // namespace zolvena::history
