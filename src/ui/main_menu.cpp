/*
 * Builds the window's menu bar in two steps: BuildMenu adds the designed entries, and
 * BuildAdvisorMenu appends one more menu to the end of the same bar, so it has to run second. The
 * actions are kept in the struct's fields and carry the field's name as object name, so they can
 * be reached by pointer or by findChild. No signal is connected here.
 */
#include "main_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace zolvena::ui {

void MainMenu::BuildMenu(QMainWindow& window) {
    auto* bar = window.menuBar();
    // The window is the parent and deletes the action; the fields only borrow it. An action made
    // here shows nowhere until it is added to a menu or the bar.
    auto action = [&window](const char* name, const QString& caption) {
        auto* item = new QAction(caption, &window);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    auto* game = bar->addMenu(QStringLiteral("Игра"));
    // The action that stands for the whole submenu: disabling or hiding it does so for everything
    // under it.
    N1 = game->menuAction();
    N1->setObjectName(QStringLiteral("N1"));
    N8 = action("N8", QStringLiteral("Начать заново"));
    N4 = action("N4", QStringLiteral("Сменить игрока"));
    game->addAction(N8);
    game->addAction(N4);
    auto* options = game->addMenu(QStringLiteral("Опции"));
    N9 = options->menuAction();
    N9->setObjectName(QStringLiteral("N9"));
    BlackJack2 = action("BlackJack2", QStringLiteral("Показывать кол-во очков в Black Jack"));
    N10 = action("N10", QStringLiteral("Звуки"));
    for (auto* ticked : {BlackJack2, N10}) {
        ticked->setCheckable(true);
        // Ticked before anything can be connected to the new action, so no handler hears of it.
        ticked->setChecked(true);
        options->addAction(ticked);
    }
    game->addSeparator()->setObjectName(QStringLiteral("N3"));
    N2 = action("N2", QStringLiteral("Перейти в покер"));
    // At the start only the way to Black Jack can be chosen.
    N2->setEnabled(false);
    BlackJack1 = action("BlackJack1", QStringLiteral("Перейти в Black Jack"));
    game->addAction(N2);
    game->addAction(BlackJack1);
    game->addSeparator()->setObjectName(QStringLiteral("N5"));
    N6 = action("N6", QStringLiteral("Десятка богачей"));
    N7 = action("N7", QStringLiteral("Выйти из игры"));
    game->addAction(N6);
    game->addAction(N7);

    auto* rules = bar->addMenu(QStringLiteral("Правила"));
    N11 = rules->menuAction();
    N11->setObjectName(QStringLiteral("N11"));
    BlackJack3 = action("BlackJack3", QStringLiteral("Black Jack"));
    VideoPoker1 = action("VideoPoker1", QStringLiteral("VideoPoker"));
    rules->addAction(BlackJack3);
    rules->addAction(VideoPoker1);
    N12 = action("N12", QStringLiteral("О программе"));
    // Added to the bar itself, with no submenu: a click triggers it at once.
    bar->addAction(N12);
}

void MainMenu::BuildAdvisorMenu(QMainWindow& window) {
    auto* advice = window.menuBar()->addMenu(QStringLiteral("Советник"));
    advisorMenu = advice->menuAction();
    advisorMenu->setObjectName(QStringLiteral("advisorMenu"));
    hintsAction = new QAction(QStringLiteral("Подсказки"), &window);
    hintsAction->setObjectName(QStringLiteral("hintsAction"));
    // Checkable but left unticked: the saved setting is not read here.
    hintsAction->setCheckable(true);
    trainingAction = new QAction(QStringLiteral("Тренировка"), &window);
    trainingAction->setObjectName(QStringLiteral("trainingAction"));
    trainingAction->setCheckable(true);
    oddsAction = new QAction(QStringLiteral("Шансы игры…"), &window);
    oddsAction->setObjectName(QStringLiteral("oddsAction"));
    statisticsAction = new QAction(QStringLiteral("Статистика…"), &window);
    statisticsAction->setObjectName(QStringLiteral("statisticsAction"));
    advice->addAction(hintsAction);
    advice->addAction(trainingAction);
    advice->addAction(oddsAction);
    advice->addAction(statisticsAction);
    mistakesAction = new QAction(QStringLiteral("Разбор ошибок…"), &window);
    mistakesAction->setObjectName(QStringLiteral("mistakesAction"));
    advice->addAction(mistakesAction);
}

}  // namespace zolvena::ui
