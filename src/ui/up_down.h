#pragma once
// Up-down arrows bound to a read-only edit. The changing handler runs before
// the position moves, sees the proposed position (one step outside the range
// at either end) and may refuse the move.

#include <QLineEdit>
#include <QWidget>
#include <functional>

class QToolButton;

namespace zolvena::ui {

class UpDown : public QWidget {
    Q_OBJECT
public:
    // Returns false to refuse; newValue may lie one step outside the range.
    using ChangingHandler = std::function<bool(int newValue)>;

    UpDown(QWidget* parent, QLineEdit* associate, int minimum, int maximum, int increment, int position);

    void SetChangingHandler(ChangingHandler handler) { changing_ = std::move(handler); }
    int Position() const { return position_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Increment() const { return increment_; }
    QLineEdit* Associate() const { return associate_; }

    // One arrow press: +1 up, -1 down.
    void Step(int direction);
    // Arrow presses in one direction until the position is a multiple of
    // `multiple`, or it stops moving.
    void StepToMultiple(int direction, int multiple);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WritePosition();

    QLineEdit* associate_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_, maximum_, increment_, position_;
    ChangingHandler changing_;
};

}  // namespace zolvena::ui
