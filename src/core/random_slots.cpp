/*
 * Seeds one 64-bit Mersenne Twister, from the system's random device or a given number, and draws
 * slots 1 to 52 from it.
 */
#include "random_slots.h"

namespace zolvena {

namespace {
std::seed_seq::result_type Entropy(std::random_device& device) { return device(); }
}  // namespace

RandomSlotSource::RandomSlotSource() {
    std::random_device device;
    // Eight draws, because a single one could give far fewer starting states.
    std::seed_seq seed{Entropy(device), Entropy(device), Entropy(device), Entropy(device),
                       Entropy(device), Entropy(device), Entropy(device), Entropy(device)};
    engine_.seed(seed);
}

RandomSlotSource::RandomSlotSource(std::uint64_t seed) : engine_(seed) {}

int RandomSlotSource::NextSlot() { return slot_(engine_); }

}  // namespace zolvena
