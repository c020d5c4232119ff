/*
 * Writes an amount with "$" first: -35 gives "$-35".
 */
#include "money.h"

namespace zolvena {

std::string FormatMoney(TMoney amount) { return "$" + std::to_string(amount); }

}  // namespace zolvena
