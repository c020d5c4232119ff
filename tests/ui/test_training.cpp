// "Тренировка" in the real window: unticked, the table plays as it always
// did; ticked, "Менять" with a costly hold and a costly Black Jack move ask
// first through the message boxes, "Нет" leaves the table exactly as it was,
// "Да" makes the move as the click would have. A press that comes before its
// values is held and decided when they arrive.

#include <QLocale>
#include <QTest>
#include <stdexcept>
#include <cmath>
#include <functional>

#include "advice/decision_cards.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "refusing_engines.h"
#include "ui/card_image.h"
#include "ui/hints_setting.h"
#include "ui/training.h"
#include "ui/window_odds.h"
#include "ui/answered_boxes.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

constexpr TCardCode kJackSpades = 104, kJackHearts = 103, kTwoClubs = 11, kFiveDiamonds = 42, kNineHearts = 83;
constexpr TCardCode kThreeClubs = 21, kFourDiamonds = 32, kSevenHearts = 63, kEightSpades = 74, kQueenDiamonds = 112;
constexpr std::initializer_list<TCardCode> kJacksDeal = {kJackSpades,  kJackHearts,   kTwoClubs,   kFiveDiamonds,
                                                         kNineHearts,  kThreeClubs,   kFourDiamonds, kSevenHearts,
                                                         kEightSpades, kQueenDiamonds};
constexpr std::array<TCardCode, 5> kJacksShown = {kJackSpades, kJackHearts, kTwoClubs, kFiveDiamonds, kNineHearts};

// Dollars and cents worked out here: a decimal comma, thousands apart by a
// no-break space, as the question writes them.
QString Dollars(double amount) {
    return QStringLiteral("$") + QLocale(QLocale::Russian, QLocale::Russia).toString(std::abs(amount), 'f', 2);
}

double HoldValue(const odds::PokerHoldAnalysis& analysis, int boxes) {
    for (const odds::PokerHold& hold : analysis.holds)
        if (hold.boxes == boxes) return static_cast<double>(hold.payout) / hold.draws;
    ADD_FAILURE() << "no hold " << boxes;
    return 0;
}

double MoveValue(const odds::Decision& d, odds::Action action) {
    for (const odds::ActionValue& v : d.actions)
        if (v.action == action) return v.value;
    ADD_FAILURE() << "not allowed";
    return 0;
}

// Everything a "Нет" must leave as it was.
struct TableNow {
    TMoney money;
    Bytes file;
    std::vector<QString> pictures;
    PokerBoxes raised;
    std::int32_t playerCards;
    int drawPending, blackJackActive;
    bool button1, button5;
    QWidget* focus;
    bool operator==(const TableNow&) const = default;
};

// Each field by name, so that a failed comparison says which one differs.
void PrintTo(const TableNow& now, std::ostream* out) {
    *out << "{money " << now.money << ", users.pin " << now.file.size() << " bytes";
    for (const std::uint8_t byte : now.file) *out << ' ' << int{byte};
    *out << ", pictures";
    for (const QString& picture : now.pictures) *out << ' ' << picture.toStdString();
    *out << ", raised " << int{now.raised} << ", player cards " << now.playerCards << ", draw pending "
         << now.drawPending << ", Black Jack active " << now.blackJackActive << ", Button1 "
         << (now.button1 ? "on" : "off") << ", Button5 " << (now.button5 ? "on" : "off") << ", focus "
         << (now.focus ? now.focus->objectName().toStdString() : std::string("none")) << "}";
}

class TrainingTest : public WindowTest {
protected:
    TrainingTest() {
        ui::SaveTicked(ui::AdvisorTick::Training, false);
        ui::SaveHintsTicked(false);
        WritePlayers({{"Ann", 3000}});
    }
    ~TrainingTest() override {
        window.reset();
        ui::SaveTicked(ui::AdvisorTick::Training, false);
    }

    ui::Training& Tick() {
        window->trainingAction->trigger();
        EXPECT_TRUE(window->trainingAction->isChecked());
        ui::Training* training = window->TrainingOrNull();
        if (training == nullptr) throw std::logic_error("no training after the tick");
        return *training;
    }
    void Settle() { EXPECT_TRUE(WaitFor([this] { return !window->TrainingOrNull()->Valuing(); })); }

    TableNow Now() {
        TableNow now{window->State().Money, PlayerFileBytes(), {}, window->Poker().RaisedBoxes(),
                     window->State().PlayerCardCount, window->State().PokerDrawPending, window->State().BlackJackActive,
                     window->Button1->isEnabled(), window->Button5->isEnabled(), window->focusWidget()};
        for (ui::CardImage* image : window->PokerImages) now.pictures.push_back(image->LoadedPath());
        for (QObject* child : window->Panel2->children())
            if (auto* image = qobject_cast<ui::CardImage*>(child)) now.pictures.push_back(image->LoadedPath());
        return now;
    }

    void DealJacks() {
        StackPokerDeal(kJacksDeal);
        window->Button1->click();
        ASSERT_EQ(window->State().PokerDrawPending, 1);
    }
    void Raise(std::initializer_list<int> boxes) {
        for (int box : boxes) QTest::mouseClick(window->PokerImages[static_cast<std::size_t>(box - 1)], Qt::LeftButton);
    }
    // Player ten and nine, 19, against the dealer's six; then an ace, an eight and a ten.
    void DealNineteenAgainstSix() {
        ToBlackJack();
        StackShoe({kTen, kSix, kNine, kAce, kEight, kTen + 1});
        window->Button2->click();
        ASSERT_TRUE(window->Button5->isEnabled());
    }

    const odds::PokerHoldAnalysis jacks = odds::AnalysePokerHolds(kJacksShown);
};

// The hold J♠ J♥ 9♥, 2♣ and 5♦ changed, and the press that draws 3♣ 4♦ for them.
QString CostlyHoldQuestion(const odds::PokerHoldAnalysis& jacks) {
    const double cost = (HoldValue(jacks, 0b00011) - HoldValue(jacks, 0b10011)) * 100;
    EXPECT_GT(cost, 0.005);
    return QStringLiteral("Лучше оставить валета пик и валета червей.\nЭто в среднем на ") + Dollars(cost) +
           QStringLiteral(" выгоднее при ставке $100.\nВсё равно сыграть так?");
}

TEST_F(TrainingTest, UntickedNothingIsAskedAndTheTablePlaysAsBefore) {
    StartAs("Ann");
    EXPECT_FALSE(window->trainingAction->isChecked()) << "off on a fresh machine";
    DealJacks();
    Raise({3, 4});
    window->Button1->click();
    EXPECT_EQ(window->State().PokerDrawPending, 0);
    EXPECT_EQ(window->PokerImages[2]->LoadedPath(), Face(kThreeClubs));
    EXPECT_EQ(window->PokerImages[3]->LoadedPath(), Face(kFourDiamonds));
    EXPECT_EQ(window->State().Money, 3000) << "the jacks paid the stake back";

    DealNineteenAgainstSix();
    window->Button5->click();  // a hit on 19, to 20
    EXPECT_EQ(window->State().PlayerCardCount, 3);
    EXPECT_TRUE(boxes.questions.empty());
    EXPECT_EQ(window->TrainingOrNull(), nullptr) << "nothing of it is made";
}

TEST_F(TrainingTest, ACostlyHoldAsksFirstAndNoLeavesTheTableAsItWas) {
    StartAs("Ann");
    ui::Training& training = Tick();
    DealJacks();
    EXPECT_TRUE(boxes.questions.empty()) << "the deal is never asked about";
    Settle();
    Raise({3, 4});
    window->Button1->setFocus();
    const TableNow before = Now();

    // Enter, as the keys do: through the same handler.
    int pumps = 0;
    PumpProbe probe([&](int) { ++pumps; });
    probe.Start();
    boxes.answers = {false};
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(QString::fromStdString(boxes.questions[0]), CostlyHoldQuestion(jacks));
    EXPECT_EQ(pumps, 0) << "no effect ran, so no pause either";
    EXPECT_EQ(Now(), before) << "money, users.pin, cards, hold and focus as they were";
    EXPECT_FALSE(training.Holding());

    boxes.answers = {true};
    window->Button1->click();
    probe.Stop();
    ASSERT_EQ(boxes.questions.size(), 2u);
    EXPECT_EQ(boxes.questions[1], boxes.questions[0]);
    EXPECT_EQ(window->State().PokerDrawPending, 0) << "Да: the draw";
    EXPECT_GT(pumps, 0);
    EXPECT_EQ(window->PokerImages[2]->LoadedPath(), Face(kThreeClubs));
    EXPECT_EQ(window->PokerImages[3]->LoadedPath(), Face(kFourDiamonds));
    EXPECT_EQ(window->State().Money, 3000);
    EXPECT_NE(PlayerFileBytes(), before.file);
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(TrainingTest, TheBestHoldAndTheBestMoveAreNotAskedAbout) {
    StartAs("Ann");
    Tick();
    DealJacks();
    Settle();
    Raise({3, 4, 5});  // the pair of jacks alone
    window->Button1->click();
    EXPECT_EQ(window->State().PokerDrawPending, 0);

    DealNineteenAgainstSix();
    Settle();
    window->Button6->click();  // standing on 19
    EXPECT_EQ(window->State().BlackJackActive, 0);
    EXPECT_TRUE(boxes.questions.empty());
}

TEST_F(TrainingTest, ACostlyBlackJackMoveAsksFirstWithTheBestMoveByItsButton) {
    StartAs("Ann");
    Tick();
    DealNineteenAgainstSix();
    Settle();
    const auto first = advice::AnalyseDecisionAt(advice::DecisionCardsOf(window->BlackJack().DecisionPoint()));
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->best, odds::Action::Stand);
    // A double's and a surrender's box asks the table's own question first.
    const auto question = [&](odds::Action move) {
        const QString why = QStringLiteral("Лучший ход здесь: «Хватит!».\nЭто в среднем на ") +
                            Dollars((MoveValue(*first, odds::Action::Stand) - MoveValue(*first, move)) * 500) +
                            QStringLiteral(" выгоднее при ставке $500.");
        if (move == odds::Action::Double) return QString::fromUtf8(kDoubleQuestion) + QStringLiteral("\n\n") + why;
        if (move == odds::Action::Surrender) return QString::fromUtf8(kSurrenderQuestion) + QStringLiteral("\n\n") + why;
        return why + QStringLiteral("\nВсё равно взять ещё карту?");
    };
    window->Button5->setFocus();
    const TableNow before = Now();
    int pumps = 0;
    PumpProbe probe([&](int) { ++pumps; });
    probe.Start();

    // Each costly move answered "Нет", by click and by its key.
    struct Press {
        QPushButton* button;  // clicked, or else
        Qt::Key key;          // its key pressed
        odds::Action move;
        const char* caption;
    };
    const Press presses[] = {{window->Button5, Qt::Key_unknown, odds::Action::Hit, "Ещё карту"},
                             {nullptr, Qt::Key_H, odds::Action::Hit, "Ещё карту"},
                             {window->Button4, Qt::Key_unknown, odds::Action::Double, "Удвоить"},
                             {nullptr, Qt::Key_D, odds::Action::Double, "Удвоить"},
                             {window->Button7, Qt::Key_unknown, odds::Action::Surrender, "Сдаюсь"},
                             {nullptr, Qt::Key_R, odds::Action::Surrender, "Сдаюсь"}};
    for (const Press& press : presses) {
        SCOPED_TRACE(press.caption);
        boxes.questions.clear();
        boxes.answers = {false};
        if (press.button != nullptr)
            press.button->click();
        else
            QTest::keyClick(window.get(), press.key);
        ASSERT_EQ(boxes.questions.size(), 1u) << "one box, the table's own question in it";
        EXPECT_EQ(QString::fromStdString(boxes.questions[0]), question(press.move));
        EXPECT_TRUE(boxes.lastWasWarning) << "Enter answers Нет";
        EXPECT_EQ(Now(), before);
    }
    EXPECT_EQ(pumps, 0);

    // Unticked, the table asks its own question as ever, "Да" its default,
    // nothing answered for it ahead by the refused warnings.
    window->trainingAction->trigger();
    boxes.questions.clear();
    boxes.answers = {false};
    window->Button4->click();
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(boxes.questions[0], kDoubleQuestion);
    EXPECT_FALSE(boxes.lastWasWarning);
    EXPECT_EQ(Now(), before);
    Tick();
    Settle();

    // "Да" to the hit: the ace, 20.
    boxes.answers = {true};
    window->Button5->click();
    EXPECT_EQ(window->State().PlayerCardCount, 3);
    EXPECT_EQ(window->State().PlayerScore, 20);
    EXPECT_EQ(window->State().Money, before.money);
    probe.Stop();
    EXPECT_GT(pumps, 0);
    EXPECT_TRUE(errors.shown.empty());
}

// "Да" to the one box is "Да" to the table's question in it: the double is
// made, and no second box comes.
TEST_F(TrainingTest, YesToACostlyDoublesBoxDoublesWithoutASecondBox) {
    StartAs("Ann");
    Tick();
    DealNineteenAgainstSix();
    Settle();
    const TMoney money = window->State().Money;
    boxes.answers = {true};
    QTest::keyClick(window.get(), Qt::Key_D);
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(boxes.questions[0]).startsWith(QString::fromUtf8(kDoubleQuestion)));
    EXPECT_EQ(window->State().PlayerCardCount, 3) << "one card more, and the game settled";
    EXPECT_EQ(window->State().BlackJackActive, 0);
    EXPECT_EQ(window->State().Money, money - 500 + 2000) << "the ace: 20 doubled against the dealer's 6, 8 and 10 bust";
    // The next game's double asks again.
    DealNineteenAgainstSix();
    Settle();
    boxes.answers = {false};
    window->Button4->click();
    EXPECT_EQ(boxes.questions.size(), 2u);
    EXPECT_EQ(window->State().PlayerCardCount, 2);
}

// A press that ends in an error leaves nothing answered ahead: the table's
// own question is asked again the next time.
TEST_F(TrainingTest, AnAnswerGivenInTheWarningsBoxLastsOnlyForItsPress) {
    StartAs("Ann");
    ui::Training& training = Tick();
    DealNineteenAgainstSix();
    Settle();
    boxes.answers = {true};
    EXPECT_THROW(training.Move(BlackJackAction::Double, [] { throw std::runtime_error("the press failed"); }),
                 std::runtime_error);
    ASSERT_EQ(boxes.questions.size(), 1u);
    window->trainingAction->trigger();  // unticked: the table asks its own question
    const TMoney money = window->State().Money;
    boxes.answers = {false};
    window->Button4->click();
    ASSERT_EQ(boxes.questions.size(), 2u) << "asked again, not answered ahead";
    EXPECT_EQ(boxes.questions[1], kDoubleQuestion);
    EXPECT_EQ(window->State().Money, money) << "no double";
    EXPECT_EQ(window->State().PlayerCardCount, 2);
}

TEST_F(TrainingTest, APressBeforeItsValuesIsHeldAndDecidedWhenTheyCome) {
    StartAs("Ann");
    ui::Training& training = Tick();
    DealJacks();
    Raise({3, 4});
    const TableNow before = Now();
    // No event has been handled since the deal: its values cannot be in.
    window->Button1->click();
    EXPECT_TRUE(training.Holding());
    EXPECT_TRUE(boxes.questions.empty());
    EXPECT_EQ(Now(), before);
    window->Button1->click();  // a second press while one is held: ignored
    boxes.answers = {true, true};
    ASSERT_TRUE(WaitFor([&] { return window->State().PokerDrawPending == 0; }));
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(QString::fromStdString(boxes.questions[0]), CostlyHoldQuestion(jacks));
    EXPECT_EQ(window->PokerImages[2]->LoadedPath(), Face(kThreeClubs));
    EXPECT_EQ(window->State().Money, 3000) << "one hand drawn and paid";
    EXPECT_FALSE(training.Holding());

    // The same for a Black Jack move, answered "Нет".
    DealNineteenAgainstSix();
    const TableNow game = Now();
    boxes.answers = {false};
    window->Button5->click();
    EXPECT_TRUE(training.Holding());
    ASSERT_TRUE(WaitFor([&] { return boxes.questions.size() == 2; }));
    EXPECT_TRUE(QString::fromStdString(boxes.questions[1]).startsWith(QStringLiteral("Лучший ход здесь: «Хватит!».")));
    EXPECT_EQ(Now(), game);
    EXPECT_TRUE(errors.shown.empty());
}

// Unticked while a press waits: the warning was switched off, so the move is
// made as pressed, at once and with no question.
TEST_F(TrainingTest, UntickedWhileAPressIsHeldTheMoveIsMadeAsPressed) {
    StartAs("Ann");
    ui::Training& training = Tick();
    DealJacks();
    Raise({3, 4});
    window->Button1->click();
    ASSERT_TRUE(training.Holding());
    window->trainingAction->trigger();
    EXPECT_FALSE(training.Holding());
    EXPECT_EQ(window->State().PokerDrawPending, 0) << "drawn as pressed";
    EXPECT_EQ(window->PokerImages[2]->LoadedPath(), Face(kThreeClubs));
    EXPECT_EQ(window->PokerImages[3]->LoadedPath(), Face(kFourDiamonds));
    EXPECT_EQ(window->State().Money, 3000) << "one hand drawn and paid";
    for (int round = 0; round < 50; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(window->State().PokerDrawPending, 0) << "and never a second time";
    EXPECT_TRUE(boxes.questions.empty());

    // The same for a Black Jack move: the hit on 19 made.
    window->trainingAction->trigger();
    DealNineteenAgainstSix();
    window->Button5->click();
    ASSERT_TRUE(training.Holding());
    window->trainingAction->trigger();
    EXPECT_EQ(window->State().PlayerCardCount, 3);
    EXPECT_EQ(window->State().PlayerScore, 20);
    EXPECT_TRUE(boxes.questions.empty());
    EXPECT_TRUE(errors.shown.empty());
}

// A held press is only ever made on the decision it was pressed for, as the
// player left it: whatever came in between drops it, and the table is as it
// was, ready for the next press.
TEST_F(TrainingTest, AHeldPressWhoseDecisionHasGoneIsDropped) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"the hold changed", [this] { Raise({5}); }},
        {"the other game shown", [this] { ToBlackJack(); }},
        {"the window closed", [this] { window->close(); }},
        {"another player chosen",
         [this] {
             Expect(TypeAndOk(QStringLiteral("Bob")));
             window->N4->trigger();
         }},
        // The values come while the player dialog is up: nothing may be drawn
        // under it, for nobody's money.
        {"a modal dialog up when the values come",
         [this] {
             Expect([this](QDialog& dialog) {
                 dialog.setWindowModality(Qt::ApplicationModal);
                 ui::TForm2& form = PlayerDialog(dialog);
                 EXPECT_TRUE(WaitFor([this] { return !window->TrainingOrNull()->Valuing(); }));
                 for (int round = 0; round < 50; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                 EXPECT_EQ(window->State().PokerDrawPending, 1) << "drawn under the dialog";
                 form.ComboBox1->setEditText(QStringLiteral("Ann"));
                 form.Button1->click();
                 return form.result();
             });
             window->N4->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.questions.clear();
        errors.shown.clear();
        WritePlayers({{"Ann", 3000}, {"Bob", 700}});
        StartAs("Ann");
        ui::Training& training = Tick();
        DealJacks();
        Raise({3, 4, 5});  // the jacks kept, the best hold: nothing to ask
        window->Button1->click();
        ASSERT_TRUE(training.Holding());
        c.meanwhile();
        const Bytes file = PlayerFileBytes();
        const TMoney money = window->State().Money;
        EXPECT_TRUE(WaitFor([&] { return !training.Valuing(); }));
        for (int round = 0; round < 50; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_FALSE(training.Holding());
        EXPECT_EQ(window->State().PokerDrawPending, 1) << "the press was made by itself";
        EXPECT_EQ(window->State().Money, money);
        EXPECT_EQ(PlayerFileBytes(), file);
        EXPECT_TRUE(boxes.questions.empty());
        EXPECT_TRUE(errors.shown.empty());
        EXPECT_TRUE(dialogs.empty());
        window.reset();
        ui::SaveTicked(ui::AdvisorTick::Training, false);
    }
}

// After a dropped press the next one is decided as any other.
TEST_F(TrainingTest, AfterADroppedPressTheNextIsDecided) {
    StartAs("Ann");
    ui::Training& training = Tick();
    DealJacks();
    Raise({3, 4});
    window->Button1->click();
    ASSERT_TRUE(training.Holding());
    Raise({4});  // 2♣ kept again: dropped
    EXPECT_FALSE(training.Holding());
    Settle();
    boxes.answers = {true};
    window->Button1->click();
    EXPECT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(window->State().PokerDrawPending, 0);
}

TEST_F(TrainingTest, TheTickIsRememberedByTheNextWindowAndFollowsFromItsStart) {
    StartAs("Ann");
    Tick();
    window.reset();
    EXPECT_TRUE(ui::IsTicked(ui::AdvisorTick::Training));
    EXPECT_FALSE(ui::HintsTicked()) << "a setting of its own";

    StartAs("Ann");
    EXPECT_TRUE(window->trainingAction->isChecked());
    ASSERT_NE(window->TrainingOrNull(), nullptr);
    DealJacks();
    Settle();
    boxes.answers = {false};
    window->Button1->click();
    EXPECT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(window->State().PokerDrawPending, 1);

    window->trainingAction->trigger();
    EXPECT_FALSE(ui::IsTicked(ui::AdvisorTick::Training));
    window->Button1->click();
    EXPECT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(window->State().PokerDrawPending, 0);
}

// Ticked in the middle of a hand: the hand before the player now is valued.
TEST_F(TrainingTest, TickedInTheMiddleOfAHandItValuesThatHand) {
    StartAs("Ann");
    DealJacks();
    Tick();
    Settle();
    boxes.answers = {false};
    window->Button1->click();
    EXPECT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(window->State().PokerDrawPending, 1);
}


// Values that cannot be had (the engine throws, or has nothing) hold no
// press for ever: once the odds say so, it is made as pressed, with no question.
TEST_F(TrainingTest, APressWhoseValuesCannotBeHadIsMadeAsPressed) {
    StartAs("Ann");
    RefusingEngines engines(RefusingEngines::Fails::kThrows);
    ui::WindowOdds odds(1, engines.Engines());
    const LetGoAtEnd letGo{engines};
    advice::DecisionSession session([&]() -> advice::OddsService& { return odds.Service(); });
    struct Following {
        ui::TForm1& window;
        advice::DecisionSession& session;
        Following(ui::TForm1& w, advice::DecisionSession& s) : window(w), session(s) {
            window.Poker().AddObserver(session);
            window.BlackJack().AddObserver(session);
        }
        ~Following() {
            window.Poker().RemoveObserver(session);
            window.BlackJack().RemoveObserver(session);
        }
    } following(*window, session);
    ui::AnsweredBoxes answered(boxes);
    ui::Training training({window->State(), *window, *window, answered, errors}, session);
    training.Start();
    int pressed = 0;

    DealJacks();
    Raise({3, 4});
    training.Change([&] { ++pressed; });
    EXPECT_TRUE(training.Holding());
    engines.LetGo();
    ASSERT_TRUE(WaitFor([&] { return pressed == 1; }));
    EXPECT_FALSE(training.Holding());

    window->Button1->click();  // drawn, the window's own way
    ASSERT_EQ(window->State().PokerDrawPending, 0);
    DealNineteenAgainstSix();
    training.Move(BlackJackAction::Hit, [&] { ++pressed; });
    ASSERT_TRUE(WaitFor([&] { return pressed == 2; }));
    EXPECT_FALSE(training.Holding());
    EXPECT_TRUE(boxes.questions.empty());
    EXPECT_TRUE(errors.shown.empty());
}

}  // namespace
}  // namespace zolvena::testing
