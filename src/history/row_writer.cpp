/*
 * Writes hands, their decisions and practice rounds to SQLite through statements set up once with
 * the writer and reused for each row. A hand goes in first, and its id then ties its decision rows
 * to it. None of the row methods opens or ends a transaction: the caller puts them between Begin
 * and Commit, and calls Rollback when one fails, since a failure may leave part of a hand written.
 */
#include "history/row_writer.h"

namespace zolvena::history {

namespace {

constexpr const char* kInsert =
    "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, held, actions, "
    "final_cards, dealer_cards, player_cards, result, paid, money_after, best_ev, chosen_ev, unconfirmed_from) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
// Parameters 1 to 18 stand for the same columns as in kInsert, so one Bind serves both statements;
// a column added or moved must change in both, and the id stays after them as 19.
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

// Binds all eighteen parameters whatever the game. SQLite keeps bindings when a statement is
// reset, so the columns the other game uses are set to null, or a poker row could carry the
// actions of the Black Jack game before it.
void Bind(sql::Statement& change, const HandRecord& row) {
    const bool poker = row.game == Game::Poker;
    change.Bind(1, row.player).Bind(2, UtcText(row.playedAt)).Bind(3, GameName(row.game)).Bind(4, row.bet);
    change.Bind(5, poker ? 0 : int{row.doubled}).Bind(6, poker ? 0 : int{row.surrendered});
    change.Bind(7, CardsText(row.dealt));
    if (poker) change.Bind(8, CardsText(row.held)).BindNull(9).Bind(10, CardsText(row.finalCards)).BindNull(11).BindNull(12);
    else change.BindNull(8).Bind(9, row.actions).BindNull(10).Bind(11, CardsText(row.dealerCards)).Bind(12, CardsText(row.playerCards));
    change.Bind(13, row.result).Bind(14, row.paid).Bind(15, row.moneyAfter).Bind(16, row.bestEv).Bind(17, row.chosenEv);
    change.Bind(18, row.unconfirmedFrom);
}

}  // namespace

RowWriter::RowWriter(sql::Connection& db)
    : db_(db),
      begin_(db, "BEGIN IMMEDIATE"),
      commit_(db, "COMMIT"),
      rollback_(db, "ROLLBACK"),
      insert_(db, kInsert),
      update_(db, kUpdate),
      remove_(db, kDelete),
      deleteDecisions_(db, kDeleteDecisions),
      insertDecision_(db, kInsertDecision),
      insertPractice_(db, kInsertPractice) {}

bool RowWriter::Ready() const {
    for (const sql::Statement* s : {&begin_, &commit_, &rollback_, &insert_, &update_, &remove_, &deleteDecisions_,
                                    &insertDecision_, &insertPractice_})
        if (s->Failed()) return false;
    return true;
}

bool RowWriter::Begin() { return begin_.Run(); }
bool RowWriter::Commit() { return commit_.Run(); }
void RowWriter::Rollback() { rollback_.Run(); }

std::optional<std::int64_t> RowWriter::Insert(const HandRecord& row) {
    Bind(insert_, row);
    if (!insert_.Run()) return std::nullopt;
    // Taken before the decisions' inserts, which are the connection's last then.
    const std::int64_t id = db_.LastInsertId();
    // The hand's row is already in by now: a failure here needs the caller's rollback, or the hand
    // stays without all its decisions.
    if (!Decisions(row, id)) return std::nullopt;
    return id;
}

bool RowWriter::Update(std::int64_t id, const HandRecord& row) {
    Bind(update_, row);
    update_.Bind(19, id);
    return update_.Run() && Decisions(row, id);
}

bool RowWriter::Remove(std::int64_t id) { return remove_.Bind(1, id).Run(); }

// The row's decisions as it has them now, in the row's transaction.
bool RowWriter::Decisions(const HandRecord& row, std::int64_t handId) {
    // Old decisions go first, so an update with fewer steps leaves none behind: three rows
    // replaced by two end as steps 0 and 1. For a hand just inserted this normally deletes
    // nothing.
    if (!deleteDecisions_.Bind(1, handId).Run()) return false;
    for (std::size_t step = 0; step < row.decisions.size(); ++step) {
        const DecisionRecord& d = row.decisions[step];
        sql::Statement& s = insertDecision_;
        const bool blackJack = IsBlackJack(d);
        s.Bind(1, handId).Bind(2, static_cast<std::int64_t>(step)).Bind(3, row.player).Bind(4, GameName(row.game));
        s.Bind(5, row.bet).Bind(6, SituationKey(d)).Bind(7, CardsText(d.cards));
        // The move is a single char with no terminator, hence the views of length 1.
        if (blackJack) {
            s.BindNull(8).BindNull(9).Bind(10, int{d.dealer}).Bind(11, CountsText(d.seen)).Bind(12, CountsText(d.shoe));
            s.Bind(13, int{d.doubleAllowed}).Bind(14, std::string_view(&d.move, 1)).Bind(15, std::string_view(&d.bestMove, 1));
        } else {
            s.Bind(8, CardsText(d.held));
            if (d.bestHeld) s.Bind(9, CardsText(*d.bestHeld));
            else s.BindNull(9);
            s.BindNull(10).BindNull(11).BindNull(12).BindNull(13).BindNull(14).BindNull(15);
        }
        // The cost depends on the hand's bet, one more reason to rewrite the decisions whenever
        // the hand is updated.
        s.Bind(16, d.chosenValue).Bind(17, d.bestValue).Bind(18, CostAt(d, row.bet));
        if (!s.Run()) return false;
    }
    return true;
}

bool RowWriter::Practice(const PracticeRecord& p) {
    return insertPractice_.Bind(1, p.player)
        .Bind(2, p.situation)
        .Bind(3, p.handId)
        .Bind(4, p.step)
        .Bind(5, UtcText(p.playedAt))
        .Bind(6, p.choice)
        .Bind(7, int{p.best})
        .Bind(8, p.cost)
        .Run();
}

}  // namespace zolvena::history
