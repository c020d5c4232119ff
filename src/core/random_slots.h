#pragma once
// Where the games get their random slot numbers. The games never reach for a
// generator themselves, so a test can script every draw.

#include <random>

namespace zolvena {

class SlotSource {
public:
    virtual ~SlotSource() = default;
    // A slot number of a 52-card base deck, uniform over 1..52.
    virtual int NextSlot() = 0;
};

// One generator seeded once from the operating system's entropy: reseeding
// from a clock before every draw would correlate the draws.
class RandomSlotSource final : public SlotSource {
public:
    RandomSlotSource();
    explicit RandomSlotSource(std::uint64_t seed);  // reproducible runs (benchmarks, fairness tests)
    int NextSlot() override;

private:
    std::mt19937_64 engine_;
    std::uniform_int_distribution<int> slot_{1, 52};
};

}  // namespace zolvena
