#pragma once
// The application's error box and the guard every slot enters through, so
// that no exception crosses Qt's event dispatch.

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace zolvena::ui {

// Stop icon, one OK, the program file's name as title, the text and a full stop.
void ShowApplicationError(QWidget* parent, const QString& text);

void ReportException(QWidget* parent, std::exception_ptr error);

// Wraps a slot body (its arguments, such as checked, are not used): an
// exception ends the handler and is shown in the error box.
template <class F>
auto Guarded(QWidget* parent, F body) {
    return [parent, body = std::move(body)] {
        try {
            body();
        } catch (...) {
            ReportException(parent, std::current_exception());
        }
    };
}

}  // namespace zolvena::ui
