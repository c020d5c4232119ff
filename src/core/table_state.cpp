/*
 * Stores the program folder and points the player file at users.pin inside it.
 */
#include "table_state.h"

namespace zolvena {

void TableState::SetAppPath(std::string folderWithSlash) {
    // An empty folder becomes "/", the root.
    if (folderWithSlash.empty() || folderWithSlash.back() != '/') folderWithSlash += '/';
    AppPath = std::move(folderWithSlash);
    PlayerFile = TPlayerFile(AppPath + "users.pin");
}

}  // namespace zolvena
