#include "character_type.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace zolvena {

namespace {

bool CharacterTypeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

bool UseUtf8CharacterType() {
    std::setlocale(LC_ALL, "");
    if (CharacterTypeIsUtf8()) return false;
    // LC_ALL outranks LC_CTYPE: replace it when it is what decided.
    const char* all = std::getenv("LC_ALL");
    setenv(all && *all ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
    if (!CharacterTypeIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    return true;
}

}  // namespace zolvena
