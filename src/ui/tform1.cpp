#include "tform1.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <tuple>
#include <utility>

#include "core/top_ten.h"
#include "ui/announcer.h"
#include "ui/card_image.h"
#include "ui/close_request.h"
#include "ui/table_keys.h"
#include "ui/tform3.h"
#include "ui/up_down.h"
#include "ui/window_style.h"

namespace zolvena::ui {

namespace {

// The stand-in a test gave, or else the window's own.
template <class Service, class Own>
Service& GivenOrOwn(Service* given, const std::unique_ptr<Own>& own) {
    return given ? *given : *own;
}

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

TForm1::TForm1(const QString& appPath, TForm1Services services)
    : services_(std::move(services)),
      ownBoxes_(services_.boxes ? nullptr : std::make_unique<QtMessageBoxes>(this, closing_)),
      ownErrors_(services_.errors ? nullptr : std::make_unique<QtErrorBox>(this, closing_)),
      ownSounds_(services_.sounds ? nullptr : std::make_unique<QtSoundPlayer>(WithSlash(appPath))),
      ownSlots_(services_.slotSource ? nullptr : std::make_unique<RandomSlotSource>()),
      ownDocuments_(services_.documents ? nullptr : std::make_unique<DesktopDocumentOpener>()),
      choiceView_(*this, *this, *this, [this](QDialog& dialog) { return RunDialog(dialog); }, closing_),
      bankroll_(state_, money_, GivenOrOwn(services_.errors, ownErrors_)),
      boxes_(GivenOrOwn(services_.boxes, ownBoxes_)),
      tableServices_{state_,
                     bankroll_,
                     boxes_,
                     GivenOrOwn(services_.errors, ownErrors_),
                     GivenOrOwn(services_.sounds, ownSounds_),
                     GivenOrOwn(services_.slotSource, ownSlots_)},
      poker_(tableServices_, pokerView_),
      blackjack_(tableServices_, blackJackView_) {
    if (!services_.errors) services_.errors = ownErrors_.get();
    if (!services_.documents) services_.documents = ownDocuments_.get();
    if (services_.pause) pump_.SetPause(services_.pause);
    state_.AppPath = WithSlash(appPath).toStdString();  // FormCreate sets it again, in its place

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zolvena (by Mirtano)"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(StyleFont(kSansSerif, 11));

    BuildPokerTable(*this);
    BuildBlackJackTable(*this, *Panel1);
    // Under the Black Jack table the poker table's cards and amounts are not
    // there for a reader; the status line is both tables'.
    for (QLabel* label : Panel1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label != Stat1 && !label->property(kSaidBesideProperty).toBool()) MarkAsCoveredBy(*label, *Panel2);
    BuildMenu(*this);
    BuildAdvisorMenu(*this);
    ConnectTables();
    ConnectMenu();
    // A focused button would take Up and Down to move the focus: the bet's
    // arrows come first, on whichever button of the tables the focus is.
    for (QPushButton* button : {Button1, Button2, Button4, Button5, Button6, Button7}) button->installEventFilter(this);
    Panel1->setFixedSize(kClientWidth, kClientHeight);
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

    closeRequests_ = std::make_unique<CloseRequestFilter>(this);
    Guard([this] { FormCreate(); });
    additions_ = std::make_unique<Additions>(Additions::Table{*this, state_, bankroll_, poker_, blackjack_, *this,
                                                              *this, *hintsAction, *trainingAction,
                                                              boxes_, *services_.errors,
                                                              ownSounds_.get()});
}

TForm1::~TForm1() = default;

void TForm1::ConnectTables() {
    for (int box = 1; box <= 5; ++box)
        connect(PokerImages[static_cast<std::size_t>(box - 1)], &CardImage::pressed, this,
                [this, box] { CardBoxClick(box); });
    ConnectButton(Button1, [this] {
        additions_->Button1Pressed([this] {
            poker_.Button1Click();
            // Disabled while it dealt or drew, Button1 lost the focus; Space presses it again.
            if (Panel2->isHidden() && focusWidget() == nullptr && Button1->isEnabled()) Button1->setFocus();
        });
    });
    UpDown1->SetChangingHandler([this](int newValue) {
        bool allow = true;
        Guard([&] { poker_.UpDown1ChangingEx(allow, newValue); });
        return allow;
    });

    UpDown2->SetChangingHandler([this](int newValue) {
        bool allow = true;
        Guard([&] { blackjack_.UpDown2ChangingEx(allow, newValue); });
        return allow;
    });
    // Every button of the table is disabled while cards are dealt, so the
    // focus is lost by then: it comes back to the next thing to press.
    ConnectButton(Button2, [this] {
        blackjack_.Button2Click();
        FocusBlackJackTable();
    });
    const std::tuple<QPushButton*, void (BlackJackTable::*)(), BlackJackAction> moves[] = {
        {Button5, &BlackJackTable::Button5Click, BlackJackAction::Hit},
        {Button6, &BlackJackTable::Button6Click, BlackJackAction::Stand},
        {Button7, &BlackJackTable::Button7Click, BlackJackAction::Surrender},
        {Button4, &BlackJackTable::Button4Click, BlackJackAction::Double},
    };
    for (const auto& [button, handler, move] : moves) {
        ConnectButton(button, [this, handler = handler, move = move] {
            additions_->BlackJackMovePressed(move, [this, handler] {
                (blackjack_.*handler)();
                FocusBlackJackTable();
            });
        });
    }
}

void TForm1::CardBoxClick(int box) {
    Guard([this, box] { poker_.Image1MouseDown(box); });
}

void TForm1::FocusBlackJackTable() {
    if (Panel2->isHidden()) return;
    // A move while one is open, else "Игра"; nothing when the game is being dealt.
    for (QPushButton* button : {Button5, Button6, Button7, Button4, Button2}) {
        if (button->isEnabled()) {
            button->setFocus();
            return;
        }
    }
}

void TForm1::ConnectMenu() {
    Connect(N8, [this] { N8Click(); });
    Connect(N4, [this] { N4Click(); });
    Connect(BlackJack2, [this] { BlackJack2Click(); });
    Connect(N10, [this] { N10Click(); });
    Connect(N2, [this] { N2Click(); });
    Connect(BlackJack1, [this] { BlackJack1Click(); });
    Connect(N6, [this] { N6Click(); });
    Connect(N7, [this] { N7Click(); });
    Connect(BlackJack3, [this] { BlackJack3Click(); });
    Connect(VideoPoker1, [this] { VideoPoker1Click(); });
    Connect(N12, [this] { N12Click(); });
    Connect(hintsAction, [this] { HintsClick(); });
    Connect(trainingAction, [this] { TrainingClick(); });
    Connect(oddsAction, [this] { OddsClick(); });
    Connect(statisticsAction, [this] { StatisticsClick(); });
    Connect(mistakesAction, [this] { MistakesClick(); });

    // Keys a desktop's player tries, none of them the table's own, and not
    // written in the menus, whose texts stay as designed: F1 the rules of the
    // game in play, F10 the menu bar, Ctrl+Q "Выйти из игры".
    const auto key = [this](const QKeySequence& sequence, std::function<void()> pressed) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, std::move(pressed));
    };
    key(QKeySequence(Qt::Key_F1), [this] { (Panel2->isHidden() ? VideoPoker1 : BlackJack3)->trigger(); });
    key(QKeySequence(Qt::Key_F10), [this] { menuBar()->setActiveAction(N1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { N7->trigger(); });
}

template <class F>
void TForm1::Connect(QAction* action, F body) {
    connect(action, &QAction::triggered, this, [this, body] { Guard(body); });
}

template <class F>
void TForm1::ConnectButton(QPushButton* button, F body) {
    // A hand begun before the table's first showing was handled is still recorded.
    connect(button, &QPushButton::clicked, this, [this, body] {
        Guard([this, body] {
            FinishStart();
            body();
        });
    });
}

int TForm1::RunDialog(QDialog& dialog) {
    if (closing_) return QDialog::Rejected;
    if (services_.runDialog) return services_.runDialog(dialog);
    return dialog.exec();
}

// ---- start-up -------------------------------------------------------------

void TForm1::FormCreate() {
    state_.SoundOn = true;
    state_.PlayerName.clear();
    state_.DeckLeft = kDeckLeft;
    state_.DeckTop = kDeckTop;
    state_.SetAppPath(state_.AppPath);
    poker_.ShowPokerCardBacks();
    state_.PokerDrawPending = 0;
    state_.BlackJackActive = 0;
    state_.CardRowTop = kCardRowTop;
    state_.MarkedCardTop = kMarkedCardTop;
    state_.Money = kStartMoney;
    state_.PokerBet = kStartPokerBet;
    state_.BlackJackBet = kStartBlackJackBet;
    poker_.ShowPayoutTable();
    // A missing back is shown and the table is still built.
    Guard([this] { Image6->LoadFromFile(QString::fromStdString(CardBackPath(state_.AppPath))); });
    Stat1->setText(QString::fromUtf8(kDealHintStatus));
    state_.DealerCardCount = 0;
    state_.PlayerCardCount = 0;
    state_.ShoePos = kShoeSize;
}

void TForm1::FormShow() {
    Guard([this] { ChoosePlayer(); });
    Button1->setFocus();
    additions_->DeferStart();  // the rest once the table is on the screen: showEvent
}

// ---- menu -----------------------------------------------------------------

void TForm1::N6Click() {
    const auto ranked = RankTopTen(state_.PlayerFile.ReadPlayers());
    TForm3 dialog(this);
    dialog.Fill(ranked);
    RunDialog(dialog);
}

void TForm1::N7Click() { close(); }

void TForm1::N4Click() {
    // Whoever plays now, also when the choice ended in a file error.
    try {
        ChoosePlayer();
    } catch (...) {
        additions_->PlayerChosen();
        throw;
    }
    additions_->PlayerChosen();
}

void TForm1::BlackJack1Click() {
    Panel2->show();
    Stat1->setText(QStringLiteral("Играем в Black Jack..."));
    BlackJack1->setEnabled(false);
    N2->setEnabled(true);
    // Button1 stays enabled under the panel, but no key may reach it there:
    // Space or Tab would otherwise play a hand nobody can see.
    Button1->setFocusPolicy(Qt::NoFocus);
    if (focusWidget() == Button1) {
        FocusBlackJackTable();
        // A game being dealt has no button to take it: Enter must not press the hidden Button1.
        if (focusWidget() == Button1) Button1->clearFocus();
    }
}

void TForm1::N2Click() {
    Panel2->hide();
    Stat1->setText(QStringLiteral("Играем в покер..."));
    BlackJack1->setEnabled(true);
    N2->setEnabled(false);
    Button1->setFocusPolicy(Qt::StrongFocus);
    Button1->setFocus();
}

void TForm1::BlackJack2Click() {
    Label10->setVisible(Label10->isHidden());
    Label9->setVisible(Label9->isHidden());
}

void TForm1::N10Click() { state_.SoundOn = !state_.SoundOn; }

void TForm1::BlackJack3Click() {
    services_.documents->Open(QString::fromStdString(state_.AppPath) + QStringLiteral("bjack.txt"));
}

void TForm1::VideoPoker1Click() {
    services_.documents->Open(QString::fromStdString(state_.AppPath) + QStringLiteral("vpoker.txt"));
}

QString TForm1::AboutText() {
    return QStringLiteral("Игра Zolvena! v.1.0\r\rВопросы и пожелания: файл README.md в папке игры\r");
}

void TForm1::N12Click() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Zolvena!"),
                    AboutText().replace(QLatin1Char('\r'), QLatin1Char('\n')), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    RunDialog(box);
}

// ---- keyboard and closing -------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The keyboard is the table's once it is on the screen: without a window
    // manager nobody else gives it, and neither Alt nor the table's keys would reach it.
    activateWindow();
    additions_->TableShown();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        const bool arrow = press->key() == Qt::Key_Up || press->key() == Qt::Key_Down;
        if (arrow && TableKeyFor(*press, !Panel2->isHidden()) != TableKey::None) {
            keyPressEvent(press);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const bool blackJackShown = !Panel2->isHidden();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Button1 is the window's default button; under the Black Jack table Enter leaves it alone.
    if (enter && !blackJackShown) {
        if (Button1->isEnabled()) Button1->click();
        return;
    }
    // The keys stand for clicks: through the same handlers, and a key for a
    // button that is disabled does nothing.
    const TableKey key = TableKeyFor(*event, blackJackShown);
    if (key == TableKey::None) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (const int box = CardBoxOf(key)) {
        CardBoxClick(box);
        return;
    }
    if (key >= TableKey::BetUp) {
        StepBet(blackJackShown ? *UpDown2 : *UpDown1, key);
        return;
    }
    QPushButton* button = key == TableKey::Game     ? Button2
                          : key == TableKey::Hit    ? Button5
                          : key == TableKey::Stand  ? Button6
                          : key == TableKey::Double ? Button4
                                                    : Button7;
    if (button->isEnabled()) button->click();
}

// As the shown table's arrows would: through its changing handler, and not
// while they cannot be pressed.
void TForm1::StepBet(UpDown& upDown, TableKey key) {
    if (!upDown.isEnabled() || !upDown.isVisible()) return;
    const int direction = key == TableKey::BetUp || key == TableKey::BetNextUp ? +1 : -1;
    if (key == TableKey::BetUp || key == TableKey::BetDown)
        upDown.Step(direction);
    else
        upDown.StepToMultiple(direction, kBetPageMultiple);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A handler still running inside a pump finishes without pauses or paints.
    closing_ = true;
    event->accept();
    additions_->CloseWindows();
    services_.documents->CloseAll();
}

}  // namespace zolvena::ui
