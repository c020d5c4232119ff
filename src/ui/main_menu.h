#pragma once
// The window's menu under its designed names, and where it is made; the
// advisor's entry after the designed ones. Wiring it is the window's.

class QAction;
class QMainWindow;

namespace zolvena::ui {

struct MainMenu {
    // "Игра", "Правила" and "О программе" on `window`'s menu bar, as designed.
    void BuildMenu(QMainWindow& window);
    // "Советник" after them, which keep their places.
    void BuildAdvisorMenu(QMainWindow& window);

    QAction* N1 = nullptr;  // "Игра"
    QAction* N8 = nullptr;
    QAction* N4 = nullptr;
    QAction* N9 = nullptr;  // "Опции"
    QAction* BlackJack2 = nullptr;
    QAction* N10 = nullptr;
    QAction* N2 = nullptr;
    QAction* BlackJack1 = nullptr;
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    QAction* N11 = nullptr;  // "Правила"
    QAction* BlackJack3 = nullptr;
    QAction* VideoPoker1 = nullptr;
    QAction* N12 = nullptr;

    // Not the designed menu's: one entry after it.
    QAction* advisorMenu = nullptr;  // "Советник"
    QAction* hintsAction = nullptr;  // "Подсказки"
    QAction* trainingAction = nullptr;  // "Тренировка"
    QAction* oddsAction = nullptr;   // "Шансы игры…"
    QAction* statisticsAction = nullptr;  // "Статистика…"
    QAction* mistakesAction = nullptr;    // "Разбор ошибок…"
};

}  // namespace zolvena::ui
