#pragma once
// users.pin records written by hand, as another program would write them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/player_file.h"
#include "temp_folder.h"

namespace zolvena::testing {

// One 28-byte record: length, Windows-1251 name, 3 spare bytes, money.
inline Bytes RecordBytes(const std::string& cp1251, std::int32_t money) {
    Bytes record(kRecordSize, 0);
    record[0] = static_cast<std::uint8_t>(cp1251.size());
    for (std::size_t i = 0; i < cp1251.size(); ++i) record[1 + i] = static_cast<std::uint8_t>(cp1251[i]);
    const auto bits = static_cast<std::uint32_t>(money);
    for (int i = 0; i < 4; ++i) record[24 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return record;
}

// A whole file of such records, in order.
inline Bytes PlayersBytes(const std::vector<std::pair<std::string, std::int32_t>>& players) {
    Bytes all;
    for (const auto& [name, money] : players) {
        const Bytes record = RecordBytes(name, money);
        all.insert(all.end(), record.begin(), record.end());
    }
    return all;
}

}  // namespace zolvena::testing
