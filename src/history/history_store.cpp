#include "history/history_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QCoreApplication>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <deque>
#include <map>
#include <filesystem>
#include <fstream>

#include "history/history_figures.h"
#include "history/set_aside.h"

namespace zolvena::history {

namespace {

// SQLite's primary result codes, as the driver reports them.
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteNoMem = 7;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADb = 26;

constexpr const char* kNotKept = "История не ведётся: ";

const char* const kCreateTable = R"(CREATE TABLE hands (
  id INTEGER PRIMARY KEY,
  player TEXT NOT NULL,
  played_at TEXT NOT NULL,
  game TEXT NOT NULL CHECK (game IN ('poker', 'blackjack')),
  bet INTEGER NOT NULL,
  doubled INTEGER NOT NULL CHECK (doubled IN (0, 1)),
  surrendered INTEGER NOT NULL CHECK (surrendered IN (0, 1)),
  dealt TEXT NOT NULL,
  held TEXT,
  actions TEXT,
  final_cards TEXT,
  dealer_cards TEXT,
  player_cards TEXT,
  result TEXT NOT NULL,
  paid INTEGER NOT NULL,
  money_after INTEGER NOT NULL,
  best_ev REAL,
  chosen_ev REAL
))";
const char* const kCreateIndex = "CREATE INDEX hands_by_player ON hands (player, played_at)";

// The columns of version 1, in table order; a table of other columns is someone else's.
const QStringList kColumns = {
    "id",          "player",       "played_at",    "game",   "bet",  "doubled",     "surrendered",
    "dealt",       "held",         "actions",      "final_cards",    "dealer_cards", "player_cards",
    "result",      "paid",         "money_after",  "best_ev",        "chosen_ev",
};

const char* const kInsert =
    "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, held, actions, "
    "final_cards, dealer_cards, player_cards, result, paid, money_after, best_ev, chosen_ev) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

const char* const kUpdate =
    "UPDATE hands SET player = ?, played_at = ?, game = ?, bet = ?, doubled = ?, surrendered = ?, dealt = ?, "
    "held = ?, actions = ?, final_cards = ?, dealer_cards = ?, player_cards = ?, result = ?, paid = ?, "
    "money_after = ?, best_ev = ?, chosen_ev = ? WHERE id = ?";

const char* const kDelete = "DELETE FROM hands WHERE id = ?";

// The keys of the store's own Append, apart from those its callers give.
constexpr HistorySink::Key kAppendKeys = HistorySink::Key{1} << 62;

const char* const kSelectHands =
    "SELECT played_at, game, bet, doubled, surrendered, dealt, held, actions, final_cards, dealer_cards, "
    "player_cards, result, paid, money_after, best_ev, chosen_ev FROM hands WHERE player = ? "
    "ORDER BY played_at, id";

const char* const kWriteVersion = "PRAGMA user_version = 3";
static_assert(kSchemaVersion == 3, "kWriteVersion writes it");

// Version 3: each decision of a row, for practice, and the practice rounds.
// A row's decisions go with it when it is removed, by whichever program.
const char* const kDecisionsSchema[] = {
    R"(CREATE TABLE IF NOT EXISTS decisions (
  hand_id INTEGER NOT NULL,
  step INTEGER NOT NULL,
  player TEXT NOT NULL,
  game TEXT NOT NULL,
  bet INTEGER NOT NULL,
  situation TEXT NOT NULL,
  cards TEXT NOT NULL,
  held TEXT,
  best_held TEXT,
  dealer INTEGER,
  seen TEXT,
  shoe TEXT,
  double_allowed INTEGER,
  move TEXT,
  best_move TEXT,
  chosen_value REAL NOT NULL,
  best_value REAL NOT NULL,
  cost REAL NOT NULL,
  PRIMARY KEY (hand_id, step)
))",
    "CREATE INDEX IF NOT EXISTS decisions_by_cost ON decisions (player, cost)",
    R"(CREATE TABLE IF NOT EXISTS practice (
  id INTEGER PRIMARY KEY,
  player TEXT NOT NULL,
  situation TEXT NOT NULL,
  hand_id INTEGER NOT NULL,
  step INTEGER NOT NULL,
  played_at TEXT NOT NULL,
  choice TEXT NOT NULL,
  best INTEGER NOT NULL CHECK (best IN (0, 1)),
  cost REAL NOT NULL
))",
    "CREATE INDEX IF NOT EXISTS practice_by_situation ON practice (player, situation, best, played_at)",
    "CREATE TRIGGER IF NOT EXISTS decisions_row_removed AFTER DELETE ON hands BEGIN "
    "DELETE FROM decisions WHERE hand_id = OLD.id; END",
};

const QStringList kDecisionColumns = {
    "hand_id", "step", "player",         "game", "bet",       "situation",    "cards",      "held", "best_held",
    "dealer",  "seen", "shoe", "double_allowed", "move", "best_move", "chosen_value", "best_value", "cost",
};
const QStringList kPracticeColumns = {"id", "player", "situation", "hand_id", "step", "played_at", "choice", "best",
                                      "cost"};

// The poker holds of a file from before version 3, from their rows: the
// best hold was not kept, only what it was worth.
const char* const kDecisionsFromRows =
    "INSERT OR IGNORE INTO decisions (hand_id, step, player, game, bet, situation, cards, held, chosen_value, "
    "best_value, cost) "
    "SELECT id, 0, player, game, bet, 'poker ' || dealt, dealt, held, chosen_ev, best_ev, (best_ev - chosen_ev) * bet "
    "FROM hands WHERE game = 'poker' AND best_ev IS NOT NULL AND chosen_ev IS NOT NULL AND length(dealt) >= 14";

const char* const kDeleteDecisions = "DELETE FROM decisions WHERE hand_id = ?";
const char* const kInsertDecision =
    "INSERT INTO decisions (hand_id, step, player, game, bet, situation, cards, held, best_held, dealer, seen, shoe, "
    "double_allowed, move, best_move, chosen_value, best_value, cost) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kInsertPractice =
    "INSERT INTO practice (player, situation, hand_id, step, played_at, choice, best, cost) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// The costliest decisions by the index, cut where RankMistakes would cut
// them (equal costs newest first); then, for those alone, the practice
// rounds of each situation played best since its hand, by the other.
const char* const kSelectMistakes =
    "SELECT m.hand_id, m.step, m.played_at, m.bet, m.cards, m.held, m.best_held, m.dealer, m.seen, m.shoe, "
    "m.double_allowed, m.move, m.best_move, m.chosen_value, m.best_value, m.cost, "
    "(SELECT count(*) FROM practice p WHERE p.player = m.player AND p.situation = m.situation AND p.best = 1 "
    "AND p.played_at >= m.played_at) "
    "FROM (SELECT d.*, h.played_at FROM decisions d JOIN hands h ON h.id = d.hand_id "
    "WHERE d.player = ?1 AND d.cost >= ?2 ORDER BY d.cost DESC, h.played_at DESC, d.hand_id DESC, d.step LIMIT ?3) m "
    "ORDER BY m.cost DESC, m.played_at DESC, m.hand_id DESC, m.step";
// A file of version 2 only read: its poker rows as they stand, with no practice yet.
const char* const kSelectMistakesFromRows =
    "SELECT id, 0, played_at, bet, dealt, held, NULL, NULL, NULL, NULL, NULL, NULL, NULL, chosen_ev, best_ev, "
    "(best_ev - chosen_ev) * bet AS cost, 0 FROM hands "
    "WHERE player = ?1 AND game = 'poker' AND best_ev IS NOT NULL AND chosen_ev IS NOT NULL AND length(dealt) >= 14 "
    "AND (best_ev - chosen_ev) * bet >= ?2 ORDER BY cost DESC, played_at DESC, id DESC LIMIT ?3";
const char* const kSelectPractice =
    "SELECT player, situation, hand_id, step, played_at, choice, best, cost FROM practice WHERE player = ? ORDER BY id";

int PrimaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

bool IsDamage(const QSqlError& error) {
    const int code = PrimaryCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADb;
}

std::string Technical(const QSqlError& error) {
    std::string text = error.text().toStdString();
    if (!error.nativeErrorCode().isEmpty()) text += " (SQLite " + error.nativeErrorCode().toStdString() + ")";
    return text;
}

// "История не ведётся: файл history.sqlite нельзя записать (нет прав на запись)".
std::string ReasonFor(const QSqlError& error, bool writing) {
    const char* cause = "ошибка базы данных";
    switch (PrimaryCode(error)) {
        case kSqlitePerm:
        case kSqliteReadOnly: cause = "нет прав на запись"; break;
        case kSqliteCantOpen: cause = "нет доступа к файлу или к папке"; break;
        case kSqliteFull: cause = "на диске нет места"; break;
        case kSqliteBusy:
        case kSqliteLocked: cause = "его держит другая программа"; break;
        case kSqliteIoErr: cause = "ошибка чтения или записи диска"; break;
        case kSqliteNoMem: cause = "не хватает памяти"; break;
        default: break;
    }
    return std::string(kNotKept) + "файл history.sqlite нельзя " + (writing ? "записать" : "открыть") + " (" +
           cause + ")";
}

QVariant Text(const std::string& text) { return QString::fromStdString(text); }
QVariant Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QVariant Null() { return QVariant(); }
QVariant Real(const std::optional<double>& value) { return value ? QVariant(*value) : Null(); }

std::string StdText(const QVariant& value) { return value.toString().toStdString(); }
Cards CardsOf(const QVariant& value) { return ParseCards(StdText(value)).value_or(Cards{}); }
// A text of another form reads as the epoch.
std::chrono::sys_seconds TimeOf(const QString& text) {
    char narrow[20];
    if (text.size() != sizeof narrow) return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        narrow[i] = c < 0x80 ? static_cast<char>(c) : '?';
    }
    return ParseUtcText(std::string_view(narrow, sizeof narrow)).value_or(std::chrono::sys_seconds{});
}
std::optional<double> RealOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return value.toDouble();
}

enum class Header {
    None,     // no file yet, or an empty one: a fresh history
    Sqlite,   // begins as an SQLite database, or cannot be read here: SQLite will tell
    Foreign,  // a regular file that is no SQLite database
};

Header HeaderOf(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return Header::None;
    if (error || status.type() != std::filesystem::file_type::regular) return Header::Sqlite;
    std::ifstream file(path, std::ios::binary);
    if (!file) return Header::Sqlite;
    char magic[16] = {};
    file.read(magic, sizeof magic);
    if (file.gcount() == 0) return Header::None;
    static constexpr char kMagic[16] = "SQLite format 3";  // with its closing zero
    return file.gcount() == sizeof magic && std::equal(magic, magic + 16, kMagic) ? Header::Sqlite : Header::Foreign;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

QString NewConnectionName() {
    static std::atomic<unsigned long long> next{0};
    return QStringLiteral("zolvena-history-%1").arg(next.fetch_add(1));
}

}  // namespace

struct HistoryStore::Impl {
    using Key = HistorySink::Key;
    std::string path;
    QString connection = NewConnectionName();
    QSqlDatabase db;
    std::optional<QSqlQuery> begin;
    std::optional<QSqlQuery> insert;
    std::optional<QSqlQuery> update;
    std::optional<QSqlQuery> remove;
    std::optional<QSqlQuery> commit;
    std::optional<QSqlQuery> deleteDecisions;
    std::optional<QSqlQuery> insertDecision;
    std::optional<QSqlQuery> insertPractice;
    HistoryStatus status;
    bool readable = false;  // passed the checks, so it may be read even if not written
    bool writable = false;  // and was written once when opened
    // What waits to be written, in the order given: a row (new, or again
    // as its hand goes on), or the removal of one (no row).
    struct Waiting {
        Key key;
        std::optional<HandRecord> row;
        bool last = false;
        std::optional<PracticeRecord> practice;  // a practice round instead of a row
    };
    std::deque<Waiting> unwritten;
    std::map<Key, qlonglong> ids;  // the rows written whose hand may still go on
    Key appended = kAppendKeys;
    std::unique_ptr<QTimer> retry;     // while rows wait, where there is an event loop
    std::function<void()> onStatus;

    enum class Found { Ours, Fresh, Damaged, Newer, Failed };

    ~Impl() {
        // The program is ending: a last wait for the file rather than rows
        // lost, and nobody told, who may be gone already.
        onStatus = nullptr;
        if (writable) {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs));
            if (!unwritten.empty()) Flush();
            // Lost for good: the next start says how many.
            const auto count = [&](auto kind) {
                return static_cast<std::size_t>(std::count_if(unwritten.begin(), unwritten.end(), kind));
            };
            const std::size_t rows = count([](const Waiting& w) { return w.row.has_value(); });
            const std::size_t rounds = count([](const Waiting& w) { return w.practice.has_value(); });
            if (rows + rounds > 0) AddLost(rows, rounds);
            // No journal is left behind: all of it folded into the file, the
            // log emptied, also while another program has the file open.
            QSqlQuery(db).exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        const bool wrote = writable;
        retry.reset();
        Close();
        // The last to close took the journal away: none is to be found beside
        // the file until this program writes again.
        if (wrote && !std::filesystem::exists(path + "-wal")) WriteLogId(kNoLog);
    }

    void Off(std::string reason, std::string technical) {
        status.keeping = false;
        status.reason = std::move(reason);
        status.technical = std::move(technical);
    }

    void Close() {
        begin.reset();
        insert.reset();
        update.reset();
        remove.reset();
        commit.reset();
        deleteDecisions.reset();
        insertDecision.reset();
        insertPractice.reset();
        readable = false;
        writable = false;
        if (db.isValid()) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
        }
    }

    void Open() {
        if (!QSqlDatabase::isDriverAvailable("QSQLITE")) {
            Off(std::string(kNotKept) + "нет драйвера SQLite", "the Qt driver QSQLITE is not installed");
            return;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            const FileIdentity identity = IdentityOf(path);
            if (ForeignLog()) {
                if (attempt > 0 || !SetAsideForeign(identity)) return;
                continue;
            }
            const Found found = Look();
            if (found == Found::Failed || found == Found::Newer) return;
            if (found == Found::Damaged) {
                if (attempt > 0 || !SetAsideDamaged(identity)) return;
                continue;  // a fresh one, or whatever another copy of the game put there
            }
            if (!Connect(Mode::Write)) return ReadOnly();
            readable = true;
            EnsureWritable(found == Found::Fresh);
            if (writable) {
                KnowLog();
                SayLost();
            } else if (!CanRead()) {
                ReadOnly();
            }
            return;
        }
    }

    // Write: the program's own connection. Read: read-only, for a file
    // whose journal must be read too. Look: the file alone, as it stands,
    // creating nothing beside it (no -wal, no -shm).
    enum class Mode { Write, Read, Look };

    bool Connect(Mode mode) {
        db = QSqlDatabase::addDatabase("QSQLITE", connection);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        if (mode == Mode::Look) {
            QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
            url.setQuery(QStringLiteral("immutable=1"));
            db.setDatabaseName(QString::fromUtf8(url.toEncoded()));
            options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
        } else {
            db.setDatabaseName(QString::fromStdString(path));
            if (mode == Mode::Read) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        }
        db.setConnectOptions(options);
        if (db.open()) return true;
        Off(ReasonFor(db.lastError(), false), Technical(db.lastError()));
        Close();
        return false;
    }

    bool HasLog() const {
        std::error_code error;
        return std::filesystem::file_size(path + "-wal", error) > 0 && !error;
    }

    // Decides what the file is without writing a byte of it or of its
    // journal, so that what is set aside or left alone stays as it was: a
    // file that does not begin as SQLite's do is damaged outright; the rest
    // is looked into by a read-only connection, which never checkpoints a
    // journal into the file nor deletes one.
    Found Look() {
        switch (HeaderOf(path)) {
            case Header::None: return Found::Fresh;
            case Header::Foreign: return Found::Damaged;
            case Header::Sqlite: break;
        }
        // With no journal beside it the file is all there is to see.
        Found found = Examine(HasLog() ? Mode::Read : Mode::Look);
        Close();
        if (found == Found::Failed) {
            // A journal left hot by a crash, or a WAL file the read-only
            // connection may not open: only a writer can look.
            found = Examine(Mode::Write);
            Close();
        }
        return found;
    }

    Found Examine(Mode mode) {
        if (!Connect(mode)) return Found::Failed;
        QSqlQuery query(db);
        const auto failed = [&](const QSqlError& error) {
            if (IsDamage(error)) return Found::Damaged;
            Off(ReasonFor(error, false), Technical(error));
            return Found::Failed;
        };
        if (!query.exec("PRAGMA user_version") || !query.next()) return failed(query.lastError());
        const int version = query.value(0).toInt();
        if (version > kSchemaVersion) {
            Off(std::string(kNotKept) + "файл history.sqlite записан более новой версией игры, он оставлен как есть",
                "user_version " + std::to_string(version) + " is newer than " + std::to_string(kSchemaVersion));
            return Found::Newer;
        }
        if (!query.exec("PRAGMA quick_check")) return failed(query.lastError());
        if (!query.next() || query.value(0).toString() != "ok") return Found::Damaged;

        if (version == 0) {
            if (!query.exec("SELECT count(*) FROM sqlite_master") || !query.next()) return failed(query.lastError());
            return query.value(0).toInt() == 0 ? Found::Fresh : Found::Damaged;
        }
        if (version < 1) return Found::Damaged;
        if (!query.exec("PRAGMA table_info(hands)")) return failed(query.lastError());
        QStringList columns;
        while (query.next()) columns << query.value(1).toString();
        const std::optional<bool> figuresOurs = figures::ShapeIsOurs(query, version);
        if (!figuresOurs) return failed(query.lastError());
        if (columns != kColumns || !*figuresOurs) return Found::Damaged;
        if (version >= 3) {
            for (const auto& [table, expected] : {std::pair{"decisions", &kDecisionColumns}, {"practice", &kPracticeColumns}}) {
                if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
                    return failed(query.lastError());
                QStringList found;
                while (query.next()) found << query.value(1).toString();
                if (found != *expected) return Found::Damaged;
            }
        }
        return Found::Ours;
    }

    // A file that could not be opened for writing is still shown when it can
    // be read as it stands (in a folder the player may only read, say); the
    // status keeps saying why nothing new is kept.
    void ReadOnly() {
        const HistoryStatus why = status;
        Close();
        if (HeaderOf(path) != Header::Sqlite || HasLog() || !Connect(Mode::Look) || !CanRead()) {
            Close();
            status = why;
            return;
        }
        readable = true;
        status = why;
        status.keeping = false;
    }

    bool CanRead() const {
        QSqlQuery query(db);
        return query.exec("SELECT count(*) FROM hands") && query.next();
    }

    // The journal is this history's own when it is the very file this
    // program last wrote through: a journal from elsewhere put beside it
    // would be replayed into the history and replace its rows. history.sqlite-logid
    // names the journal by its device and inode, or says there is none
    // since the last close; without it (a history of an older program) the
    // journal is trusted.
    static constexpr const char* kNoLog = "none\n";
    std::string LogIdPath() const { return path + "-logid"; }

    static std::string IdText(const struct stat& st) {
        return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + "\n";
    }

    bool ForeignLog() const {
        if (!HasLog()) return false;
        std::ifstream file(LogIdPath());
        if (!file) return false;  // kept by a program from before: trusted
        std::string known;
        std::getline(file, known);
        struct stat st {};
        if (stat((path + "-wal").c_str(), &st) != 0) return false;
        return known + "\n" != IdText(st);
    }

    void KnowLog() const {
        struct stat st {};
        if (stat((path + "-wal").c_str(), &st) == 0) WriteLogId(IdText(st));
    }

    void WriteLogId(const std::string& id) const {
        std::string known;
        if (std::ifstream file(LogIdPath()); std::getline(file, known) && known + "\n" == id) return;
        const std::string temporary = LogIdPath() + ".new";
        if (std::ofstream(temporary, std::ios::trunc) << id) std::rename(temporary.c_str(), LogIdPath().c_str());
        else std::remove(temporary.c_str());
    }

    // history.sqlite-lost: the rows, then the practice rounds, lost so far
    // ("3 1"); a program from before version 3 wrote the rows alone.
    std::string LostPath() const { return path + "-lost"; }

    struct Lost {
        std::size_t rows = 0;
        std::size_t rounds = 0;
    };
    std::optional<Lost> ReadLost() const {
        std::ifstream file(LostPath());
        Lost lost;
        if (!(file && file >> lost.rows)) return std::nullopt;
        if (!(file >> lost.rounds)) lost.rounds = 0;
        return lost;
    }

    void AddLost(std::size_t rows, std::size_t rounds) const {
        const Lost before = ReadLost().value_or(Lost{});
        std::ofstream(LostPath(), std::ios::trunc) << before.rows + rows << ' ' << before.rounds + rounds << '\n';
    }

    // Rows and practice rounds the last run could not write before it ended.
    void SayLost() {
        const std::optional<Lost> lost = ReadLost();
        if (!lost) return;
        std::remove(LostPath().c_str());
        std::vector<std::string> parts;
        if (lost->rows > 0) parts.push_back("раздачи и игры: " + std::to_string(lost->rows));
        if (lost->rounds > 0) parts.push_back("итоги тренировки: " + std::to_string(lost->rounds));
        if (parts.empty()) return;
        std::string said = "При прошлом выходе из игры в историю не попали " + parts.front();
        if (parts.size() > 1) said += "; " + parts.back();
        said += ".";
        status.notice = status.notice.empty() ? said : status.notice + " " + said;
    }

    bool SetAsideForeign(const FileIdentity& identity) {
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const SetAsideResult moved = SetAside(path, identity, now);
        if (moved.kind == SetAsideResult::Kind::Failed) {
            Off(std::string(kNotKept) + "рядом с history.sqlite лежит чужой журнал, и отложить их не удалось", moved.error);
            return false;
        }
        if (moved.kind == SetAsideResult::Kind::Moved) {
            status.setAsidePath = moved.newPath;
            status.notice = "Рядом с историей лежал журнал другой истории (history.sqlite-wal). История и журнал "
                            "отложены как " + FileName(moved.newPath) + ", начата новая история.";
        }
        return true;
    }

    bool SetAsideDamaged(const FileIdentity& identity) {
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const SetAsideResult moved = SetAside(path, identity, now);
        if (moved.kind == SetAsideResult::Kind::Failed) {
            Off(std::string(kNotKept) + "файл history.sqlite повреждён, и отложить его не удалось", moved.error);
            return false;
        }
        status.setAsidePath = moved.newPath;
        if (moved.kind == SetAsideResult::Kind::Moved)
            status.notice = "Файл истории был повреждён. Он отложен как " + FileName(moved.newPath) +
                            ", начата новая история.";
        return true;
    }

    // Switches to WAL, makes the table when the file is new and proves the
    // file writable by writing the schema version in the same transaction.
    void EnsureWritable(bool fresh) {
        QSqlQuery query(db);
        // A file system that cannot share memory keeps the rollback journal; SQLite's locks still hold.
        query.exec("PRAGMA journal_mode=WAL");
        query.exec("PRAGMA synchronous=NORMAL");

        if (!query.exec("BEGIN IMMEDIATE")) return WriteFailed(query.lastError());
        const auto run = [&](const char* sql) {
            if (query.exec(sql)) return true;
            WriteFailed(query.lastError());
            QSqlQuery(db).exec("ROLLBACK");
            return false;
        };
        if (fresh) {
            // Another copy of the game may have made it since the look.
            if (!run("PRAGMA user_version")) return;
            const bool made = query.next() && query.value(0).toInt() == kSchemaVersion;
            if (!made && !(run(kCreateTable) && run(kCreateIndex))) return;
        }
        if (!run("PRAGMA user_version")) return;
        const int before = query.next() ? query.value(0).toInt() : 0;
        if (const QSqlError failed = figures::Upgrade(db); failed.isValid()) return WriteFailed(failed), RollBack();
        for (const char* sql : kDecisionsSchema)
            if (!run(sql)) return;
        if (before < 3 && !run(kDecisionsFromRows)) return;
        if (!run(kWriteVersion) || !run("COMMIT")) return;
        // From here on the table's own thread writes: it never waits for another program.
        query.exec("PRAGMA busy_timeout = 0");
        // The journal stays small: folded into the file every hundred pages.
        query.exec("PRAGMA wal_autocheckpoint = 100");
        query.exec("PRAGMA journal_size_limit = 1048576");

        begin.emplace(db);
        insert.emplace(db);
        update.emplace(db);
        remove.emplace(db);
        commit.emplace(db);
        deleteDecisions.emplace(db);
        insertDecision.emplace(db);
        insertPractice.emplace(db);
        for (QSqlQuery* statement :
             {&*begin, &*insert, &*update, &*remove, &*commit, &*deleteDecisions, &*insertDecision, &*insertPractice})
            statement->setForwardOnly(true);
        if (!begin->prepare("BEGIN IMMEDIATE")) return WriteFailed(begin->lastError());
        if (!insert->prepare(kInsert)) return WriteFailed(insert->lastError());
        if (!update->prepare(kUpdate)) return WriteFailed(update->lastError());
        if (!remove->prepare(kDelete)) return WriteFailed(remove->lastError());
        if (!commit->prepare("COMMIT")) return WriteFailed(commit->lastError());
        if (!deleteDecisions->prepare(kDeleteDecisions)) return WriteFailed(deleteDecisions->lastError());
        if (!insertDecision->prepare(kInsertDecision)) return WriteFailed(insertDecision->lastError());
        if (!insertPractice->prepare(kInsertPractice)) return WriteFailed(insertPractice->lastError());
        writable = true;
        Kept();
    }

    void WriteFailed(const QSqlError& error) { Off(ReasonFor(error, true), Technical(error)); }
    void RollBack() { QSqlQuery(db).exec("ROLLBACK"); }

    void Kept() {
        status.keeping = true;
        status.reason.clear();
        status.technical.clear();
    }

    bool Put(Key key, const HandRecord& row, bool last) {
        if (!writable) return false;
        // A row still waiting is only written once, as it is by then.
        auto waiting = std::find_if(unwritten.rbegin(), unwritten.rend(), [&](const Waiting& w) { return w.key == key; });
        if (waiting != unwritten.rend() && waiting->row) {
            waiting->row = row;
            waiting->last = last;
        } else {
            if (unwritten.size() >= kMostUnwritten) unwritten.pop_front();  // the oldest: not to grow for ever
            unwritten.push_back({key, row, last, std::nullopt});
        }
        Flush();
        return unwritten.empty();
    }

    void Remove(Key key) {
        if (!writable) return;
        const auto never = std::find_if(unwritten.begin(), unwritten.end(),
                                        [&](const Waiting& w) { return w.key == key && w.row && !ids.contains(key); });
        if (never != unwritten.end()) {
            unwritten.erase(never);  // never written: nothing to take back
        } else {
            unwritten.push_back({key, std::nullopt, true, std::nullopt});
        }
        Flush();
    }

    // Writes what waits, in order, until the file refuses; what it refused
    // waits for the next row or the next retry.
    void Flush() {
        const bool wasKeeping = status.keeping;
        while (!unwritten.empty() && Write(unwritten.front())) unwritten.pop_front();
        if (unwritten.empty()) {
            Kept();
            if (retry) retry->stop();
        } else if (QCoreApplication::instance() != nullptr) {
            if (!retry) {
                retry = std::make_unique<QTimer>();
                retry->setInterval(kRetryMs);
                retry->callOnTimeout([this] { Flush(); });
            }
            if (!retry->isActive()) retry->start();
        }
        if (onStatus && (wasKeeping != status.keeping || !status.keeping)) onStatus();
    }

    bool Write(const Waiting& waiting) {
        if (waiting.practice) return WritePractice(*waiting.practice);
        const auto id = ids.find(waiting.key);
        QSqlQuery* change = nullptr;
        if (!waiting.row) {
            if (id == ids.end()) return true;  // never written
            change = &*remove;
            change->bindValue(0, id->second);
        } else {
            change = id == ids.end() ? &*insert : &*update;
            Bind(*change, *waiting.row);
            if (id != ids.end()) change->bindValue(kColumns.size() - 1, id->second);
        }
        QSqlQuery* failedAt = nullptr;
        qlonglong written = id != ids.end() ? id->second : 0;
        if (!begin->exec()) failedAt = &*begin;
        else if (!change->exec()) failedAt = change;
        else if (waiting.row) {
            // Taken before the decisions' inserts, which are the connection's last then.
            if (id == ids.end()) written = change->lastInsertId().toLongLong();
            failedAt = WriteDecisions(*waiting.row, written);
        }
        if (failedAt == nullptr && !commit->exec()) failedAt = &*commit;
        if (failedAt != nullptr) {
            WriteFailed(failedAt->lastError());
            if (failedAt != &*begin) QSqlQuery(db).exec("ROLLBACK");
            return false;
        }
        if (waiting.row) figures::Advance(db, waiting.row->player);
        if (waiting.row && !waiting.last && id == ids.end()) ids.emplace(waiting.key, written);
        if (waiting.last && id != ids.end()) ids.erase(id);
        return true;
    }

    // The row's decisions as it has them now, in the row's transaction.
    QSqlQuery* WriteDecisions(const HandRecord& row, qlonglong handId) {
        deleteDecisions->bindValue(0, handId);
        if (!deleteDecisions->exec()) return &*deleteDecisions;
        for (std::size_t step = 0; step < row.decisions.size(); ++step) {
            const DecisionRecord& d = row.decisions[step];
            const bool blackJack = IsBlackJack(d);
            int i = 0;
            const auto bind = [&](const QVariant& value) { insertDecision->bindValue(i++, value); };
            bind(handId);
            bind(static_cast<int>(step));
            bind(Text(row.player));
            bind(Text(GameName(row.game)));
            bind(QVariant::fromValue<qlonglong>(row.bet));
            bind(Text(SituationKey(d)));
            bind(Text(CardsText(d.cards)));
            bind(blackJack ? Null() : Text(CardsText(d.held)));
            bind(!blackJack && d.bestHeld ? Text(CardsText(*d.bestHeld)) : Null());
            bind(blackJack ? QVariant(int{d.dealer}) : Null());
            bind(blackJack ? Text(CountsText(d.seen)) : Null());
            bind(blackJack ? Text(CountsText(d.shoe)) : Null());
            bind(blackJack ? QVariant(int{d.doubleAllowed}) : Null());
            bind(blackJack ? QVariant(QString(QChar::fromLatin1(d.move))) : Null());
            bind(blackJack ? QVariant(QString(QChar::fromLatin1(d.bestMove))) : Null());
            bind(d.chosenValue);
            bind(d.bestValue);
            bind(CostAt(d, row.bet));
            if (!insertDecision->exec()) return &*insertDecision;
        }
        return nullptr;
    }

    bool WritePractice(const PracticeRecord& practice) {
        int i = 0;
        const auto bind = [&](const QVariant& value) { insertPractice->bindValue(i++, value); };
        bind(Text(practice.player));
        bind(Text(practice.situation));
        bind(QVariant::fromValue<qlonglong>(practice.handId));
        bind(practice.step);
        bind(Text(UtcText(practice.playedAt)));
        bind(Text(practice.choice));
        bind(int{practice.best});
        bind(practice.cost);
        QSqlQuery* failedAt = nullptr;
        if (!begin->exec()) failedAt = &*begin;
        else if (!insertPractice->exec()) failedAt = &*insertPractice;
        else if (!commit->exec()) failedAt = &*commit;
        if (failedAt == nullptr) return true;
        WriteFailed(failedAt->lastError());
        if (failedAt != &*begin) QSqlQuery(db).exec("ROLLBACK");
        return false;
    }

    bool PutPractice(const PracticeRecord& practice) {
        if (!writable) return false;
        if (unwritten.size() >= kMostUnwritten) unwritten.pop_front();
        unwritten.push_back({0, std::nullopt, true, practice});
        Flush();
        return unwritten.empty();
    }

    int Version() const {
        QSqlQuery query(db);
        if (!query.exec("PRAGMA user_version") || !query.next()) return -1;
        return query.value(0).toInt();
    }

    static void Bind(QSqlQuery& query, const HandRecord& row) {
        const bool poker = row.game == Game::Poker;
        int i = 0;
        const auto bind = [&](const QVariant& value) { query.bindValue(i++, value); };
        bind(Text(row.player));
        bind(Text(UtcText(row.playedAt)));
        bind(Text(GameName(row.game)));
        bind(QVariant::fromValue<qlonglong>(row.bet));
        bind(poker ? 0 : int{row.doubled});
        bind(poker ? 0 : int{row.surrendered});
        bind(Text(CardsText(row.dealt)));
        bind(poker ? Text(CardsText(row.held)) : Null());
        bind(poker ? Null() : Text(row.actions));
        bind(poker ? Text(CardsText(row.finalCards)) : Null());
        bind(poker ? Null() : Text(CardsText(row.dealerCards)));
        bind(poker ? Null() : Text(CardsText(row.playerCards)));
        bind(Text(row.result));
        bind(QVariant::fromValue<qlonglong>(row.paid));
        bind(QVariant::fromValue<qlonglong>(row.moneyAfter));
        bind(Real(row.bestEv));
        bind(Real(row.chosenEv));
    }

    template <class Row>
    bool Select(const char* sql, const std::string& player, Row&& row) const {
        if (!readable) return false;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) return false;
        query.addBindValue(Text(player));
        if (!query.exec()) return false;
        while (query.next()) row(query);
        return query.lastError().type() == QSqlError::NoError;
    }
};

HistoryStore::HistoryStore(const std::string& appPath) : impl_(std::make_unique<Impl>()) {
    try {
        impl_->path = appPath + kHistoryFileName;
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
    try {
        return impl_->Put(key, row, last);
    } catch (const std::exception& error) {
        impl_->Off(std::string(kNotKept) + "внутренняя ошибка", error.what());
        return false;
    }
}

void HistoryStore::Remove(Key key) {
    try {
        impl_->Remove(key);
    } catch (const std::exception& error) {
        impl_->Off(std::string(kNotKept) + "внутренняя ошибка", error.what());
    }
}

bool HistoryStore::PutEntry(const LedgerEntry&) { return false; }  // the SQLite store takes entries from version 4

// Until the store on SQLite's own API takes them.
std::size_t HistoryStore::LeftOut() const { return 0; }
std::optional<std::vector<LedgerEntry>> HistoryStore::ReadEntries(const std::string&) const { return std::vector<LedgerEntry>{}; }
void HistoryStore::Reconcile(const std::vector<std::pair<std::string, std::int64_t>>&) {}

std::size_t HistoryStore::Unwritten() const { return impl_->unwritten.size(); }

void HistoryStore::SetOnStatus(std::function<void()> onStatus) { impl_->onStatus = std::move(onStatus); }

std::optional<std::vector<HandRecord>> HistoryStore::ReadHands(const std::string& player) const {
    try {
        std::vector<HandRecord> rows;
        const bool ok = impl_->Select(kSelectHands, player, [&](const QSqlQuery& query) {
            HandRecord& row = rows.emplace_back();
            const std::optional<Game> game = GameFromName(StdText(query.value(1)));
            if (!game) {  // a game this program does not know
                rows.pop_back();
                return;
            }
            row.player = player;
            row.playedAt = TimeOf(query.value(0).toString());
            row.game = *game;
            row.bet = query.value(2).toLongLong();
            row.doubled = query.value(3).toInt() != 0;
            row.surrendered = query.value(4).toInt() != 0;
            row.dealt = CardsOf(query.value(5));
            row.held = CardsOf(query.value(6));
            row.actions = StdText(query.value(7));
            row.finalCards = CardsOf(query.value(8));
            row.dealerCards = CardsOf(query.value(9));
            row.playerCards = CardsOf(query.value(10));
            row.result = StdText(query.value(11));
            row.paid = query.value(12).toLongLong();
            row.moneyAfter = query.value(13).toLongLong();
            row.bestEv = RealOf(query.value(14));
            row.chosenEv = RealOf(query.value(15));
        });
        if (!ok) return std::nullopt;
        return rows;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool HistoryStore::PutPractice(const PracticeRecord& practice) {
    try {
        return impl_->PutPractice(practice);
    } catch (const std::exception& error) {
        impl_->Off(std::string(kNotKept) + "внутренняя ошибка", error.what());
        return false;
    }
}

bool HistoryStore::KeepsPractice() const { return impl_->writable; }

std::optional<std::vector<Mistake>> HistoryStore::ReadMistakes(const std::string& player, std::size_t most) const {
    try {
        if (!impl_->readable) return std::nullopt;
        const int version = impl_->Version();
        if (version < 1) return std::nullopt;
        QSqlQuery query(impl_->db);
        query.setForwardOnly(true);
        if (!query.prepare(version >= 3 ? kSelectMistakes : kSelectMistakesFromRows)) return std::nullopt;
        query.bindValue(0, Text(player));
        query.bindValue(1, kLeastCost);
        query.bindValue(2, static_cast<qlonglong>(most));
        if (!query.exec()) return std::nullopt;
        std::vector<Mistake> mistakes;
        while (query.next()) {
            Mistake& m = mistakes.emplace_back();
            m.handId = query.value(0).toLongLong();
            m.step = query.value(1).toInt();
            m.playedAt = TimeOf(query.value(2).toString());
            m.bet = query.value(3).toLongLong();
            DecisionRecord& d = m.decision;
            d.cards = CardsOf(query.value(4));
            if (!query.value(7).isNull()) {
                d.dealer = static_cast<TCardCode>(query.value(7).toInt());
                d.seen = ParseCounts(StdText(query.value(8))).value_or(odds::Counts{});
                d.shoe = ParseCounts(StdText(query.value(9))).value_or(odds::FullShoe());
                d.doubleAllowed = query.value(10).toInt() != 0;
                const std::string move = StdText(query.value(11)), best = StdText(query.value(12));
                d.move = move.empty() ? '?' : move[0];
                d.bestMove = best.empty() ? '?' : best[0];
            } else {
                d.held = CardsOf(query.value(5));
                if (!query.value(6).isNull()) d.bestHeld = CardsOf(query.value(6));
            }
            d.chosenValue = query.value(13).toDouble();
            d.bestValue = query.value(14).toDouble();
            m.cost = query.value(15).toDouble();
            m.playedRight = query.value(16).toInt();
            // A poker row without its five cards cannot be dealt again.
            if (!IsBlackJack(d) && d.cards.size() != 5) mistakes.pop_back();
        }
        if (query.lastError().type() != QSqlError::NoError) return std::nullopt;
        return RankMistakes(std::move(mistakes), most);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<PracticeRecord>> HistoryStore::ReadPractice(const std::string& player) const {
    try {
        if (!impl_->readable || impl_->Version() < 3) return std::nullopt;
        std::vector<PracticeRecord> rounds;
        const bool ok = impl_->Select(kSelectPractice, player, [&](const QSqlQuery& query) {
            PracticeRecord& p = rounds.emplace_back();
            p.player = StdText(query.value(0));
            p.situation = StdText(query.value(1));
            p.handId = query.value(2).toLongLong();
            p.step = query.value(3).toInt();
            p.playedAt = TimeOf(query.value(4).toString());
            p.choice = StdText(query.value(5));
            p.best = query.value(6).toInt() != 0;
            p.cost = query.value(7).toDouble();
        });
        if (!ok) return std::nullopt;
        return rounds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<HistoryStatistics> HistoryStore::Statistics(const std::string& player) const {
    try {
        if (!impl_->readable) return std::nullopt;
        return figures::Read(impl_->db, player, impl_->writable);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace zolvena::history
