#pragma once
// The guard a handler body runs in: an exception ends it and is shown through
// the error sink, so none crosses Qt's event dispatch. Nested handlers run
// inside a pump have their own, as each event did on the original platform.

#include <exception>

#include "core/services.h"

namespace zolvena::ui {

template <class F>
void RunGuarded(ErrorSink& errors, F&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        errors.ShowError(error.what());
    } catch (...) {
        errors.ShowError("Unknown error");
    }
}

}  // namespace zolvena::ui
