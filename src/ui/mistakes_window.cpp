/*
 * Lists a player's stored mistakes in a table and lets one of them be played again on a board
 * below it. Load reads the mistakes into mistakes_, and Fill turns them into rows so that row i
 * shows mistakes_[i], the link that selection, redrawing and dealing rely on. PlayAgain hands the
 * selected mistake to round_, and the board is then drawn from that round. Clicks and keys go to
 * round_ as well, and the board changes only when the round accepts them. A decision taken, or an
 * answer from the engine, leads to ShowRound, which writes the verdict for the stage reached; a
 * result written to the history makes the list load again.
 */
#include "mistakes_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "advice/decision_cards.h"
#include "core/cards.h"
#include "core/card_words.h"
#include "core/number_text.h"
#include "core/pacing.h"
#include "core/table_state.h"
#include "history/history_store.h"
#include "history/row_checks.h"
#include "ui/advice_text.h"
#include "ui/card_image.h"
#include "ui/spoken_names.h"
#include "ui/table_keys.h"

namespace zolvena::ui {

namespace {

// How far a raised card stands above the row, as at the table.
constexpr int kRaise = kCardRowTop - kMarkedCardTop;
// Room for the player's cards at Black Jack: more than a hand ever needs before 21.
constexpr int kMostPlayerCards = 8;
// With eight cards the row is one card plus 7 × 40 = 280 pixels wide.
constexpr int kPlayerCardStep = 40;  // overlapping, each card's corner in sight

// The board's pages, in the order they are added.
enum BoardPage { kNothingDealt, kPokerPage, kBlackJackPage };

// A letter of a row the checks let through is one of the four.
odds::Action ActionOfLetter(char letter) { return advice::ActionOfLetter(letter).value_or(odds::Action::Stand); }

// "оставить J♠ J♥", "поменять все", "ничего не менять": a hold by the cards
// kept, in the verbs the advisor and "Тренировка" use.
QString KeptText(const history::Cards& dealt, const history::Cards& kept) {
    // The two ends are tested before the general case: no card kept means all are changed, as many
    // kept as dealt means none is. Only sizes are compared, so `kept` must be drawn from `dealt`.
    // Two jacks kept out of five cards pass both tests and are named.
    if (kept.empty()) return QStringLiteral("поменять все");
    if (kept.size() == dealt.size()) return QStringLiteral("ничего не менять");
    return QStringLiteral("оставить ") + CardNames(kept);
}

// "туз ×2, 7 ×1, 10 ×3": the cards seen by value, aces first.
QString SeenText(const odds::Counts& seen) {
    // Counts of 2 at index 0, 1 at index 6 and 3 at index 9 give three parts: the ace with 2, the
    // seven with 1, and the shared name for tens and pictures with 3.
    QStringList parts;
    for (int v = 0; v < odds::kValueCount; ++v) {
        // Values not seen are left out, so counts that are all zero give an empty string; the
        // caller words that case itself.
        if (seen[static_cast<std::size_t>(v)] == 0) continue;
        // By value: the ace first, then two (rank 1) to nine, then every ten.
        const QString name = v == 0   ? QStringLiteral("туз")
                             : v == 9 ? QStringLiteral("десятка или картинка")
                                      : QString::fromStdString(RankWord(v));
        parts << name + QStringLiteral(" — ") + QString::number(seen[static_cast<std::size_t>(v)]);
    }
    return parts.join(QStringLiteral(", "));
}

// Kept as UTF-8 bytes, so each use goes through QString::fromUtf8.
const char* const kChooseHint = "Выбери ошибку в списке и нажми «Сыграть снова».";

QString Money(double dollars) { return DollarText(dollars); }

// A word joiner after each minus sign: a wrapped line must not end in a sign
// whose dollars went on to the next.
constexpr QChar kWordJoiner(0x2060);
// For display only. The joiner is an invisible character that would spoil a comparison or a spoken
// text, so Judged gives the spoken name the text without it and ShowIconText takes it out again.
QString Unbroken(QString text) {
    const QString minus = QString::fromUtf8(kMinusSign);
    return text.replace(minus, minus + kWordJoiner);
}

// The flags leave out Qt::ItemIsEditable. The item has no owner until setItem gives it to the
// table.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// The history's store as the practice round keeps its rounds; none begun, none kept.
class StorePractice final : public history::PracticeSink {
public:
    explicit StorePractice(history::HistoryStore* store) : store_(store) {}
    bool PutPractice(const history::PracticeRecord& practice) override {
        // Without a store this answers false, so the round learns that its result was not put
        // anywhere.
        return store_ != nullptr && store_->PutPractice(practice);
    }
    bool KeepsPractice() const override { return store_ != nullptr && store_->KeepsPractice(); }

private:
    // Not owned: the store must outlive this object, and with it the window.
    history::HistoryStore* store_;
};

}  // namespace

// The round holds on to the sink, so practice_ has to be built first and destroyed last; the order
// of the members in the class ensures both, not the order written here. The parts are made before
// SetTabOrder and SizeColumns, which use the widgets straight away.
MistakesWindow::MistakesWindow(QWidget* parent, history::HistoryStore* store, advice::OddsService& odds,
                               std::string appPath)
    : QDialog(parent),
      store_(store),
      odds_(odds),
      appPath_(std::move(appPath)),
      practice_(std::make_unique<StorePractice>(store)),
      round_(odds, *practice_) {
    setObjectName(QStringLiteral("mistakesWindow"));
    setWindowTitle(QStringLiteral("Разбор ошибок"));
    // With CustomizeWindowHint the window gets just the hints named here, which leaves out buttons
    // such as minimize and maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Not modal, so the table behind stays usable while this window is open.
    setModal(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("mistakesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the scroll area, so its wrapped labels break anew when the
    // window is resized, and scrolling starts only below the page's minimum size.
    scroll->setWidgetResizable(true);
    // Only a stop in the Tab order where a reader hears nothing: the page
    // scrolls to whichever control has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(page);
    MakeList(page, layout);
    MakeBoard(page, layout);
    SetTabOrder();
    SizeColumns();
    FitToScreen();
    // Set last, when every widget ShowRound may touch exists.
    round_.SetOnAnswer([this] { ShowRound(); });
}

// The status line, the list and "Сыграть снова".
void MistakesWindow::MakeList(QWidget* page, QVBoxLayout* layout) {
    status = new QLabel(page);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    // Plain text, because part of the status comes from the store: a "<" in it must be shown, not
    // read as markup.
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(status);

    list = new QTableWidget(0, kColumns, page);
    list->setObjectName(QStringLiteral("list"));
    list->setAccessibleName(QStringLiteral("Твои самые дорогие ошибки"));
    list->setHorizontalHeaderLabels({QStringLiteral("Игра"), QStringLiteral("Карты"), QStringLiteral("Ты сыграл"),
                                     QStringLiteral("Лучше было"), QStringLiteral("Цена ошибки"),
                                     QStringLiteral("Исправлено, раз")});
    list->horizontalHeaderItem(kColumns - 1)->setToolTip(QStringLiteral("Сколько раз ошибка исправлена при отработке"));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for the next control instead of walking through its cells; the order
    // made in SetTabOrder depends on it.
    list->setTabKeyNavigation(false);
    list->setWordWrap(false);
    list->verticalHeader()->setVisible(false);
    list->horizontalHeader()->setStretchLastSection(true);
    // The header and eight rows. Inside a scrolling page the list could otherwise be squeezed to a
    // strip: a header of 24 and rows of 30 pixels keep it at 24 + 8 × 30 = 264.
    list->setMinimumHeight(list->horizontalHeader()->sizeHint().height() + 8 * list->verticalHeader()->defaultSectionSize());
    layout->addWidget(list, 1);
    // Double-click: Enter is the default button's, "Сыграть снова".
    connect(list, &QTableWidget::doubleClicked, this, [this] { PlayAgain(); });
    // The handler uses playAgain and verdict, which are made later. That holds because the list
    // has no rows, and so no selection to change, until Load fills it.
    connect(list, &QTableWidget::itemSelectionChanged, this, [this] {
        playAgain->setEnabled(!list->selectedItems().isEmpty());
        ShowIconText();
    });

    auto* buttons = new QHBoxLayout;
    playAgain = new QPushButton(QStringLiteral("Сыграть снова"), page);
    playAgain->setObjectName(QStringLiteral("playAgain"));
    // Enter presses this button unless the focus is on a button with autoDefault, such as "Менять"
    // or a Black Jack move; then Enter presses that one.
    playAgain->setDefault(true);
    playAgain->setEnabled(false);
    connect(playAgain, &QPushButton::clicked, this, [this] { PlayAgain(); });
    buttons->addWidget(playAgain);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

// The practice board: its title, a page for each game and the verdict.
void MistakesWindow::MakeBoard(QWidget* page, QVBoxLayout* layout) {
    auto* group = new QGroupBox(QStringLiteral("Отработка, без денег"), page);
    group->setObjectName(QStringLiteral("practice"));
    auto* groupLayout = new QVBoxLayout(group);
    boardTitle = new QLabel(QString::fromUtf8(kChooseHint), group);
    boardTitle->setObjectName(QStringLiteral("boardTitle"));
    boardTitle->setWordWrap(true);
    groupLayout->addWidget(boardTitle);
    board = new QStackedWidget(group);
    board->setObjectName(QStringLiteral("board"));
    groupLayout->addWidget(board);
    // The indexes must match BoardPage, since setCurrentIndex is later given the same constants.
    // An index past the end only appends, so the pages have to be inserted in the order of the
    // enum.
    board->insertWidget(kNothingDealt, new QWidget(board));
    board->insertWidget(kPokerPage, MakePokerBoard(board));
    board->insertWidget(kBlackJackPage, MakeBlackJackBoard(board));
    // Creates the label that the next line puts into the layout, so it has to come first.
    MakeVerdict(group);
    groupLayout->addWidget(verdict);
    layout->addWidget(group);
}

// The row of five as the table has it, and "Менять".
QWidget* MistakesWindow::MakePokerBoard(QWidget* parent) {
    auto* poker = new QWidget(parent);
    auto* pokerLayout = new QVBoxLayout(poker);
    pokerLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(poker);
    // Five cards with four gaps of 8 between them, and kRaise more in height so that a raised card
    // is not cut off. The size is fixed because the cards are placed by coordinates, not by a
    // layout.
    row->setFixedSize(5 * pacing::kCardWidth + 4 * 8, pacing::kCardHeight + kRaise);
    for (int box = 1; box <= 5; ++box) {
        auto* card = new CardImage(row, true);
        card->setObjectName(QStringLiteral("practiceCard%1").arg(box));
        // Told apart from the table's own "карта N", open at the same time.
        card->setAccessibleDescription(QStringLiteral("отработка, карта %1").arg(box));
        // A lowered card rests at y = kRaise and PlaceCard lifts it to 0. Box 3, for example,
        // starts at x = 2 × (card width + 8).
        card->setGeometry((box - 1) * (pacing::kCardWidth + 8), kRaise, pacing::kCardWidth, pacing::kCardHeight);
        connect(card, &CardImage::pressed, this, [this, box] { ToggleBox(box); });
        pokerCards[static_cast<std::size_t>(box - 1)] = card;
        // Keys 1 to 5 raise or lower a card, as a click on it does.
        auto* key = new QShortcut(QKeySequence(Qt::Key_0 + box), this);
        // The key works wherever the focus is within this window and leaves the same digits in
        // other windows alone.
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, box] { ToggleBox(box); });
    }
    pokerLayout->addWidget(row, 0, Qt::AlignLeft);
    auto* pokerHint = new QLabel(QStringLiteral("Щёлкни карты, которые хочешь поменять (или клавиши 1–5), и нажми «Менять»."), poker);
    pokerHint->setWordWrap(true);
    pokerLayout->addWidget(pokerHint);
    draw = new QPushButton(QStringLiteral("Менять"), poker);
    draw->setObjectName(QStringLiteral("draw"));
    // Lets Enter press this button while it has the focus; otherwise Enter would go to the default
    // button and deal the hand again.
    draw->setAutoDefault(true);
    connect(draw, &QPushButton::clicked, this, [this] { DrawClick(); });
    pokerLayout->addWidget(draw, 0, Qt::AlignLeft);
    return poker;
}

// The dealer's card, the player's, what was seen, the moves.
QWidget* MistakesWindow::MakeBlackJackBoard(QWidget* parent) {
    auto* blackJack = new QWidget(parent);
    auto* bjLayout = new QGridLayout(blackJack);
    bjLayout->setContentsMargins(0, 0, 0, 0);
    bjLayout->addWidget(new QLabel(QStringLiteral("Карты крупье"), blackJack), 0, 0);
    bjLayout->addWidget(new QLabel(QStringLiteral("Твои карты"), blackJack), 0, 1);
    dealerCard = new CardImage(blackJack, true);
    dealerCard->setObjectName(QStringLiteral("practiceDealerCard"));
    dealerCard->setAccessibleDescription(QStringLiteral("отработка, карта крупье"));
    dealerCard->setFixedSize(pacing::kCardWidth, pacing::kCardHeight);
    bjLayout->addWidget(dealerCard, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* playerRow = new QWidget(blackJack);
    // Fixed for the largest hand, so the board keeps its width whatever number of cards is dealt.
    playerRow->setFixedSize(pacing::kCardWidth + (kMostPlayerCards - 1) * kPlayerCardStep, pacing::kCardHeight);
    for (int i = 0; i < kMostPlayerCards; ++i) {
        // A sibling made later lies on top of the earlier ones, so each card covers the one to its
        // left except for a strip of 40 pixels. Making them in another order would hide the
        // corners.
        auto* card = new CardImage(playerRow, true);
        card->setObjectName(QStringLiteral("practicePlayerCard%1").arg(i + 1));
        card->setAccessibleDescription(QStringLiteral("отработка, твоя карта %1").arg(i + 1));
        card->setGeometry(i * kPlayerCardStep, 0, pacing::kCardWidth, pacing::kCardHeight);
        // Hidden until ShowBlackJackBoard shows as many as the hand has.
        card->hide();
        playerCards.push_back(card);
    }
    bjLayout->addWidget(playerRow, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    seenText = new QLabel(blackJack);
    seenText->setObjectName(QStringLiteral("seenText"));
    seenText->setWordWrap(true);
    seenText->setTextFormat(Qt::PlainText);
    bjLayout->addWidget(seenText, 2, 0, 1, 2);
    auto* moves = new QHBoxLayout;
    // In the table's order, left to right.
    surrenderButton = MakeMoveButton(blackJack, moves, "practiceSurrender", odds::Action::Surrender);
    doubleButton = MakeMoveButton(blackJack, moves, "practiceDouble", odds::Action::Double);
    hitButton = MakeMoveButton(blackJack, moves, "practiceHit", odds::Action::Hit);
    standButton = MakeMoveButton(blackJack, moves, "practiceStand", odds::Action::Stand);
    surrenderButton->setToolTip(BlackJackToolTip(TableKey::Surrender));
    doubleButton->setToolTip(BlackJackToolTip(TableKey::Double));
    hitButton->setToolTip(BlackJackToolTip(TableKey::Hit));
    standButton->setToolTip(BlackJackToolTip(TableKey::Stand));
    moves->addStretch(1);
    bjLayout->addLayout(moves, 3, 0, 1, 2);
    bjLayout->setColumnStretch(1, 1);
    return blackJack;
}

// Makes one move button and adds it at the right end of `moves`. The action is captured by value,
// so the click handler does not depend on this call's arguments; the button belongs to `parent`.
QPushButton* MistakesWindow::MakeMoveButton(QWidget* parent, QHBoxLayout* moves, const char* name,
                                            odds::Action action) {
    auto* button = new QPushButton(ActionCaption(action), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [this, action] { MoveClick(action); });
    moves->addWidget(button);
    return button;
}

// Only makes the label; MakeBoard puts it into the layout under the board.
void MistakesWindow::MakeVerdict(QWidget* group) {
    verdict = new QLabel(group);
    verdict->setObjectName(QStringLiteral("verdict"));
    verdict->setAccessibleDescription(QStringLiteral("итог отработки"));
    verdict->setWordWrap(true);
    verdict->setTextFormat(Qt::PlainText);
    // The bold font is set before the height is worked out, since the line spacing below is taken
    // from the label's own font.
    QFont bold = verdict->font();
    bold.setBold(true);
    verdict->setFont(bold);
    // Room for a verdict's lines before there is one: the board does not move when it comes.
    verdict->setMinimumHeight(3 * verdict->fontMetrics().lineSpacing());
    verdict->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Each call places its second widget after its first, so the calls form one chain and must stay in
// this sequence. All the widgets must exist by now.
void MistakesWindow::SetTabOrder() {
    setTabOrder(list, playAgain);
    setTabOrder(playAgain, draw);
    setTabOrder(draw, surrenderButton);
    setTabOrder(surrenderButton, doubleButton);
    setTabOrder(doubleButton, hitButton);
    setTabOrder(hitButton, standButton);
}

MistakesWindow::~MistakesWindow() = default;

// The selected row in one line, and the verdict after it, as the window's
// icon text: what a task bar shows, and what can be read from outside.
void MistakesWindow::ShowIconText() {
    // Called again after whatever changes the current row, its cells or the verdict, because
    // nothing else keeps the icon text in step. With no current row the cells are left out and the
    // verdict may stand alone.
    QStringList parts;
    const int row = list->currentRow();
    if (row >= 0 && row < list->rowCount())
        for (int c = 0; c < kColumns; ++c)
            if (const QTableWidgetItem* item = list->item(row, c)) parts << item->text();
    // Works on a copy, because remove() changes the string it is called on.
    if (!verdict->text().isEmpty()) parts << QString(verdict->text()).remove(kWordJoiner);
    setWindowIconText(parts.join(QStringLiteral(" | ")));
}

// As large as it asks to be, never larger than the screen's room: what does
// not fit scrolls.
void MistakesWindow::FitToScreen() {
    QSize wanted(760, 640);
    // The parent's screen comes first, so that on several monitors the size suits the one the
    // table is on.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect room = screen->availableGeometry();
        // The margins leave room for the window's frame and title. An available area of 1024 × 600
        // gives limits of 1008 and 552, so the window becomes 760 × 552.
        wanted = wanted.boundedTo(QSize(room.width() - 16, room.height() - 48));
    }
    resize(wanted);
}

// Builds the whole status anew from the store and leftOut_, one line for each thing to say, with
// `more` last. A message given as `more` is therefore gone after the next call without it.
void MistakesWindow::SayStatus(const QString& more) {
    QStringList said;
    // Without a store this is the only line about the history, since the other questions need one
    // to ask.
    if (store_ == nullptr) {
        said << QStringLiteral("История раздач ещё не начата: выбери игрока и сыграй, тогда здесь появятся твои ошибки.");
    } else {
        const history::HistoryStatus& st = store_->Status();
        if (!st.reason.empty()) said << QString::fromStdString(st.reason);
        if (!store_->KeepsPractice())
            said << QStringLiteral("Тренироваться можно, но её итоги не сохраняются.");
        if (leftOut_ > 0)
            said << QStringLiteral("Не показаны записи истории, которые нельзя разыграть: %1.").arg(leftOut_);
    }
    if (!more.isEmpty()) said << more;
    status->setText(said.join(QLatin1Char('\n')));
    // With nothing to say the label is hidden and takes no room above the list.
    status->setVisible(!said.isEmpty());
    SetSpokenName(status, status->text());
}

// Starts from an empty state, reads, then shows the status and the rows. The board is cleared only
// for another player, so Judged can load the same player again and keep the cards and the verdict
// in place.
void MistakesWindow::Load(const std::string& player) {
    if (player != player_) ClearBoard();
    player_ = player;
    // Emptied before the read, so a failed read or an empty name leaves no rows of the player
    // before.
    mistakes_.clear();
    leftOut_ = 0;
    // Fill asks the engine again for the rows still without a best hold, so earlier failures must
    // not mark them.
    unvalued_.clear();
    QString more;
    if (store_ != nullptr) {
        if (player.empty()) {
            more = QStringLiteral("Игрок не выбран.");
        } else if (const auto read = store_->ReadMistakes(player, kMistakesShown)) {
            // Checked here too, whatever the store left out: nothing is shown
            // or dealt that this table could not have played.
            mistakes_ = *read;
            // erase_if returns how many rows it removed. If the store left out 2 and one more
            // fails here, the status reports 3.
            const std::size_t unusable =
                std::erase_if(mistakes_, [](const history::Mistake& m) { return !history::CanUse(m); });
            leftOut_ = store_->LeftOut() + unusable;
            // Said only when nothing was left out; otherwise the empty list has another cause,
            // which SayStatus states with leftOut_.
            if (mistakes_.empty() && leftOut_ == 0)
                more = QStringLiteral("Ошибок дороже полцента в твоей истории нет.");
        } else {
            // No value from the read means it failed, which is kept apart from a list that was
            // read and is empty.
            more = QStringLiteral("Историю раздач прочитать не удалось.");
        }
    }
    SayStatus(more);
    Fill();
}

// Nothing dealt, nothing to answer: a value still to come for the round is dropped.
void MistakesWindow::ClearBoard() {
    // The round is cleared before the widgets, so nothing is left on the board that a click could
    // still decide.
    round_.Clear();
    EnableChoices(false);
    board->setCurrentIndex(kNothingDealt);
    boardTitle->setText(QString::fromUtf8(kChooseHint));
    verdict->clear();
    SetSpokenName(verdict, {});
    ShowIconText();
}

// As wide as the rows, and never narrower than a row of the widest kind
// would be: an empty list keeps the columns it will have.
void MistakesWindow::SizeColumns() {
    // One sample for each column, in the order of Column. A wider kind of text in ShowRow needs a
    // wider sample here.
    static const char* const kWidest[kColumns] = {"Black Jack", "крупье: 10♣; ты: 10♣ 6♣ 2♣", "оставить 10♠ J♠ Q♠ K♠",
                                                 "оставить 10♠ J♠ Q♠ K♠", "$10 000,00 при ставке $1000", "0"};
    // Fits the contents first; the loop then only widens. A column that needs 90 pixels, with a
    // sample needing 150 with its padding, ends at 150.
    list->resizeColumnsToContents();
    const QFontMetrics metrics(list->font());
    const int padding = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
    // The last column is left out, because it stretches over whatever width remains.
    for (int c = 0; c + 1 < kColumns; ++c)
        list->horizontalHeader()->resizeSection(
            c, std::max(list->horizontalHeader()->sectionSize(c),
                        metrics.horizontalAdvance(QString::fromUtf8(kWidest[c])) + padding));
}

void MistakesWindow::Fill() {
    // Taken before the row count changes, since removing rows can move or drop the current one.
    const int selected = list->currentRow();
    list->setRowCount(static_cast<int>(mistakes_.size()));
    for (std::size_t i = 0; i < mistakes_.size(); ++i) ShowRow(static_cast<int>(i));
    SizeColumns();
    // With no earlier row, -1 becomes 0 and the first is selected; an earlier row 7 in a list of 5
    // becomes 4. The empty list is tested first because clamp needs a lower bound not above the
    // upper one.
    if (!mistakes_.empty()) list->selectRow(std::clamp(selected, 0, static_cast<int>(mistakes_.size()) - 1));
    playAgain->setEnabled(!mistakes_.empty());
    // The holds of an older history came without their best: the engine says it.
    for (const history::Mistake& m : mistakes_) {
        // A Black Jack row has its best move in the record, and a hold already known needs no
        // question.
        if (history::IsBlackJack(m.decision) || m.decision.bestHeld) continue;
        // The answer may come after the list was loaded again, so the hand's id is captured rather
        // than a row number or a reference into mistakes_, either of which could by then mean
        // something else.
        const std::int64_t handId = m.handId;
        odds_.Holds(history::ShownOf(m.decision), [this, handId](const std::optional<odds::PokerHoldAnalysis>& analysis) {
            // Noted before the rows are redrawn, because ShowRow reads unvalued_ to choose between
            // "нет оценки" and the dots of a value still awaited.
            if (!analysis) unvalued_.insert(handId);
            for (const std::size_t row : history::TakeBestHold(mistakes_, handId, analysis)) ShowRow(static_cast<int>(row));
            // The hold just filled in can be wider than the dots it replaces.
            SizeColumns();
        });
    }
}

// Writes all the cells of one row from mistakes_, and is called again whenever that entry changes.
// The row must exist in both the table and mistakes_.
void MistakesWindow::ShowRow(int row) {
    const history::Mistake& m = mistakes_[static_cast<std::size_t>(row)];
    const history::DecisionRecord& d = m.decision;
    QString cards, played, best;
    if (history::IsBlackJack(d)) {
        cards = QStringLiteral("крупье: ") + CardName(d.dealer) + QStringLiteral("; ты: ") + CardNames(d.cards);
        played = ActionCaption(ActionOfLetter(d.move));
        best = ActionCaption(ActionOfLetter(d.bestMove));
    } else {
        cards = CardNames(d.cards);
        played = KeptText(d.cards, d.held);
        // Three states: the best hold is known, the engine could not give it, or the answer is
        // still to come.
        best = d.bestHeld                  ? KeptText(d.cards, *d.bestHeld)
               : unvalued_.count(m.handId) ? QStringLiteral("нет оценки")
                                           : QStringLiteral("…");
    }
    // The order must be that of Column, as the loop below uses the index as the column number.
    const QString texts[kColumns] = {
        history::IsBlackJack(d) ? QStringLiteral("Black Jack") : QStringLiteral("Покер"),
        cards,
        played,
        best,
        Money(m.cost) + QStringLiteral(" при ставке ") + WholeDollarText(m.bet),
        QString::fromStdString(CountText(m.playedRight)),
    };
    for (int c = 0; c < kColumns; ++c) {
        QTableWidgetItem* cell = Cell(texts[c]);
        cell->setData(Qt::AccessibleTextRole, SpokenText(texts[c]));  // the cards in words
        // The table takes the new item and deletes the one it replaces, so pointers to cells must
        // not be kept across a redraw, and the alignment below has to be set each time.
        list->setItem(row, c, cell);
    }
    list->item(row, kCost)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list->item(row, kRight)->setTextAlignment(Qt::AlignCenter);
    // The icon text repeats the current row and would otherwise keep its old cells.
    if (row == list->currentRow()) ShowIconText();
}

// A failed picture does not stop the deal: the exception ends here and the card is named in text
// instead.
void MistakesWindow::LoadCard(CardImage* image, TCardCode code) {
    try {
        image->LoadFromFile(QString::fromStdString(CardPicturePath(appPath_, code)));
    } catch (const std::exception&) {
        image->setText(CardName(code));  // a picture missing: the card in words
        SetSpokenName(image, CardName(code));
    }
}

void MistakesWindow::PlayAgain() {
    const int row = list->currentRow();
    // A double-click, the button and outside callers all arrive here, so the row is checked once
    // for them all; no current row is -1.
    if (row < 0 || row >= static_cast<int>(mistakes_.size())) return;
    // Comes before any drawing, because the board asks the round about the game, the raised cards
    // and the moves allowed.
    round_.Deal(mistakes_[static_cast<std::size_t>(row)], player_);
    // The verdict of the round before must not stand beside the new cards, nor stay in the icon
    // text.
    verdict->clear();
    SetSpokenName(verdict, {});
    ShowIconText();
    if (round_.IsPoker())
        ShowPokerBoard(*round_.Dealt());
    else
        ShowBlackJackBoard(*round_.Dealt());
}

// Needs a decision with five cards, as boxes 1 to 5 read cards 0 to 4. PlaceCard sets each height
// from the new round, so a card's old position does not carry over.
void MistakesWindow::ShowPokerBoard(const history::Mistake& mistake) {
    for (int box = 1; box <= 5; ++box) {
        LoadCard(pokerCards[static_cast<std::size_t>(box - 1)], mistake.decision.cards[static_cast<std::size_t>(box - 1)]);
        PlaceCard(box);
    }
    boardTitle->setText(QStringLiteral("Покер, ставка ") + WholeDollarText(mistake.bet) +
                        QStringLiteral(": те же пять карт. Что поменяешь?"));
    // Needed on each deal, since the choice before it, or a cleared board, left the button
    // disabled.
    draw->setEnabled(true);
    board->setCurrentIndex(kPokerPage);
    draw->setFocus();
}

// The card widgets are reused from deal to deal: those within the hand are shown and loaded, the
// rest hidden, so a hand of 2 after one of 4 leaves no old cards in sight.
void MistakesWindow::ShowBlackJackBoard(const history::Mistake& mistake) {
    const history::DecisionRecord& d = mistake.decision;
    LoadCard(dealerCard, d.dealer);
    for (std::size_t i = 0; i < playerCards.size(); ++i) {
        playerCards[i]->setVisible(i < d.cards.size());
        if (i < d.cards.size()) LoadCard(playerCards[i], d.cards[i]);
    }
    const int seen = odds::CardsIn(d.seen);
    // In Russian both the verb and the noun change with the number, so one form picks both: "сдана
    // … карта", "сданы … карты" or "сдано … карт".
    const CountForm form = CountFormOf(seen);
    QString seenWords =
        seen == 0 ? QStringLiteral("До этого решения из шуза не сдано других карт, кроме тех, что на столе.")
                  : QStringLiteral("До этого решения из шуза уже ") +
                        (form == CountForm::One   ? QStringLiteral("сдана ")
                         : form == CountForm::Few ? QStringLiteral("сданы ")
                                                  : QStringLiteral("сдано ")) +
                        QString::fromStdString(CountText(seen)) +
                        (form == CountForm::One   ? QStringLiteral(" карта: ")
                         : form == CountForm::Few ? QStringLiteral(" карты: ")
                                                  : QStringLiteral(" карт: ")) +
                        SeenText(d.seen) + QStringLiteral(".");
    // A shoe that differs from a full one means cards were added during the game, so the counts
    // alone would not explain the situation to the player.
    if (d.shoe != odds::FullShoe()) seenWords += QStringLiteral(" Шуз был пополнен во время этой игры.");
    seenText->setText(seenWords);
    SetSpokenName(seenText, seenWords);
    // Moves the round does not allow are hidden, not disabled; hit and stand stay in sight. The
    // loop below enables hidden buttons too, which is why keyPressEvent also tests visibility.
    surrenderButton->setVisible(round_.Allows(odds::Action::Surrender));
    doubleButton->setVisible(round_.Allows(odds::Action::Double));
    for (QPushButton* button : {hitButton, standButton, doubleButton, surrenderButton}) button->setEnabled(true);
    boardTitle->setText(QStringLiteral("Black Jack, ставка ") + WholeDollarText(mistake.bet) +
                        QStringLiteral(": то же решение. Твой ход?"));
    board->setCurrentIndex(kBlackJackPage);
    hitButton->setFocus();
}

// A poker card up or down as the round has it raised.
void MistakesWindow::PlaceCard(int box) {
    CardImage* card = pokerCards[static_cast<std::size_t>(box - 1)];
    const bool up = HasBox(round_.Raised(), box);
    // Only the height changes; x stays as MakePokerBoard set it.
    card->move(card->x(), up ? 0 : kRaise);
    card->SetRaised(up);
}

// Covers both games at once, so callers need not ask which board is up. Visibility is a separate
// matter, settled at the deal.
void MistakesWindow::EnableChoices(bool enabled) {
    draw->setEnabled(enabled);
    for (QPushButton* button : {hitButton, standButton, doubleButton, surrenderButton}) button->setEnabled(enabled);
}

void MistakesWindow::ToggleBox(int box) {
    // The card moves only if the round took the change. The digit keys work on any page, so the
    // round's answer is what keeps a stray key without effect.
    if (round_.Toggle(box)) PlaceCard(box);
}

void MistakesWindow::DrawClick() {
    // A draw the round turns down changes nothing on the screen.
    if (round_.Draw()) Decided();
}

void MistakesWindow::MoveClick(odds::Action action) {
    if (round_.Move(action)) Decided();
}

// The choices are closed first, so a second click cannot follow. The focus then goes to "Сыграть
// снова", as the button that had it is now disabled, and Enter deals the hand again. ShowRound
// comes last and shows the wait or, if the value is already there, the verdict.
void MistakesWindow::Decided() {
    EnableChoices(false);
    playAgain->setFocus();
    ShowRound();
}

// What the round has come to: called when a choice is taken, and when an
// answer moves the round on.
void MistakesWindow::ShowRound() {
    switch (round_.State()) {
        case history::PracticeRound::Stage::kValuing:
            verdict->setText(QStringLiteral("Считаю…"));
            ShowIconText();
            break;
        case history::PracticeRound::Stage::kJudged: Judged(); break;
        case history::PracticeRound::Stage::kRefused: Refused(); break;
        // An answer that leaves the round open shows nothing, so the verdict does not appear
        // before the player has chosen.
        case history::PracticeRound::Stage::kEmpty:
        case history::PracticeRound::Stage::kOpen: break;
    }
}

// Needs a round with both a mistake and a result. The chosen and best values are per unit of the
// bet and are multiplied by it: -0.25 and 0.10 at a bet of 100 become -25 and 10 dollars. The cost
// is printed as it is, without the bet.
void MistakesWindow::Judged() {
    const history::Mistake& m = *round_.Dealt();
    const history::PracticeResult& result = *round_.Result();
    const auto bet = static_cast<double>(m.bet);
    QString said;
    if (result.verdict.best) {
        said = QStringLiteral("Верно: это лучший выбор, в среднем ") + NetText(result.chosen * bet) +
               QStringLiteral(" при ставке ") + WholeDollarText(m.bet) + QStringLiteral(".");
    } else {
        // A button's name, quoted as "Тренировка" quotes it.
        const QString best = round_.IsPoker()
                                 ? KeptText(m.decision.cards, result.bestHeld)
                                 : QStringLiteral("«") + ActionCaption(result.bestMove) + QStringLiteral("»");
        said = QStringLiteral("Не лучший выбор. Лучше было: ") + best + QStringLiteral(". Твой выбор хуже на ") +
               Money(result.verdict.cost) + QStringLiteral(" при ставке ") + WholeDollarText(m.bet) +
               QStringLiteral(" (в среднем ") + NetText(result.chosen * bet) + QStringLiteral(" против ") +
               NetText(result.best * bet) + QStringLiteral(").");
    }
    // The result is not in the file yet, so reading the list again would not show it. CountRound
    // brings the rows in memory up to date and names those to redraw.
    if (result.kept == history::PracticeKept::kWaits) {
        said += QStringLiteral(" Итог отработки будет сохранён, когда файл истории освободится.");
        for (const std::size_t row : history::CountRound(mistakes_, result)) ShowRow(static_cast<int>(row));
    } else if (result.kept == history::PracticeKept::kNotKept) {
        said += QStringLiteral(" Итог отработки не сохранён.");
    }
    verdict->setText(Unbroken(said));
    SetSpokenName(verdict, said);
    ShowIconText();
    // Done after the verdict is set, so that the icon text rebuilt during Load already includes
    // it.
    if (result.kept == history::PracticeKept::kWritten) {
        // The count beside the row, read again as the file has it now.
        const int row = list->currentRow();
        Load(player_);
        // Puts the selection back where it was, if the new list still reaches that far.
        if (row >= 0 && row < list->rowCount()) list->selectRow(row);
    } else {
        // The list is not read again here, but the store's status may have changed with this
        // round.
        SayStatus();
    }
}

// The engine could not value the round: nothing can be judged, so the board
// keeps its cards with the reason and takes no choice; the list deals another.
void MistakesWindow::Refused() {
    // Off the board's choices, as a choice made takes it there; elsewhere it stays.
    const bool onBoard = focusWidget() == nullptr || board->isAncestorOf(focusWidget());
    EnableChoices(false);
    // Another deal is possible only with a current row in the list.
    playAgain->setEnabled(list->currentRow() >= 0);
    if (onBoard) playAgain->setFocus();
    const QString said = round_.IsPoker() ? QStringLiteral("Эту раздачу оценить не удалось: сыграть её снова нельзя. "
                                                           "Выбери в списке другую ошибку.")
                                          : QStringLiteral("Это решение оценить не удалось: сыграть его снова нельзя. "
                                                           "Выбери в списке другую ошибку.");
    verdict->setText(said);
    SetSpokenName(verdict, said);
    ShowIconText();
}

// A move key goes through click(), the same path as the mouse, so both meet the same rules in
// MoveClick.
void MistakesWindow::keyPressEvent(QKeyEvent* event) {
    if (board->currentIndex() == kBlackJackPage) {
        const TableKey key = TableKeyFor(*event, true);
        QPushButton* button = key == TableKey::Hit      ? hitButton
                              : key == TableKey::Stand  ? standButton
                              : key == TableKey::Double ? doubleButton
                              : key == TableKey::Surrender ? surrenderButton
                                                           : nullptr;
        if (button != nullptr) {
            // A key for a move not allowed, or after the choice, does nothing.
            if (button->isVisible() && button->isEnabled()) button->click();
            // The key ends here even when its move is not open, so it is not passed on to the
            // dialog.
            return;
        }
    }
    // The rest stays with QDialog, such as Escape to close and Enter for the default button; on
    // the other pages that includes the move keys.
    QDialog::keyPressEvent(event);
}

}  // namespace zolvena::ui
