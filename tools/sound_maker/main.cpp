// Build-time synthesiser of the game's three sounds.
//
//   sound_maker <program folder>
//
// writes poker.wav (a winning poker hand), hihi.wav (the player's black jack)
// and ooh.wav (the dealer's black jack) there: 16-bit PCM, mono, 44100 Hz.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
// Leaves headroom below full scale, so no player clips the peaks.
constexpr double kPeak = 0.7;

using Samples = std::vector<double>;

struct Partial {
    double ratio;   // to the fundamental
    double weight;
};

struct Tone {
    double start;        // seconds from the sound's start
    double length;       // seconds, release included
    double pitch;        // Hz at the start
    double pitchEnd;     // Hz at the end; glides exponentially in between
    double level = 1.0;
    double attack = 0.006;
    double release = 0.04;
    double decay = 0.0;  // time constant in seconds; 0 holds the level
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the pitch, reached at the end
    std::vector<Partial> partials{{1, 1}};
};

double RaisedCosine(double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)); }

void Add(Samples& out, const Tone& tone) {
    const auto first = static_cast<std::size_t>(std::lround(tone.start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(tone.length * kRate));
    if (out.size() < first + count) out.resize(first + count, 0.0);
    double phase = 0.0;  // in cycles, carried so glides stay continuous
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = t / tone.length;
        double pitch = tone.pitch * std::pow(tone.pitchEnd / tone.pitch, along);
        if (tone.vibratoHz > 0)
            pitch *= 1.0 + tone.vibratoDepth * along * std::sin(2 * std::numbers::pi * tone.vibratoHz * t);
        phase += pitch / kRate;

        double envelope = tone.level * RaisedCosine(t / tone.attack) *
                          RaisedCosine((tone.length - t) / tone.release);
        if (tone.decay > 0) envelope *= std::exp(-t / tone.decay);

        double value = 0.0;
        for (const Partial& partial : tone.partials) {
            // Upper partials of a struck tone die sooner than the fundamental.
            const double fade = tone.decay > 0 ? std::exp(-t * (partial.ratio - 1) / (4 * tone.decay)) : 1.0;
            value += partial.weight * fade * std::sin(2 * std::numbers::pi * partial.ratio * phase);
        }
        out[first + i] += envelope * value;
    }
}

// Not constexpr: std::exp2 is a constant expression for g++ only.
double Note(int semitonesFromA4) { return 440.0 * std::exp2(semitonesFromA4 / 12.0); }
const double kC5 = Note(3), kG5 = Note(10);
const double kC6 = Note(15), kE6 = Note(19), kG6 = Note(22), kC7 = Note(27);
const double kBb4 = Note(1), kA4 = Note(0), kA3 = Note(-12);

const std::vector<Partial> kBell{{1, 1}, {2, 0.35}, {3, 0.12}, {4.2, 0.05}};
const std::vector<Partial> kBright{{1, 1}, {2, 0.45}, {3, 0.22}, {4, 0.1}, {5, 0.05}};
const std::vector<Partial> kVoice{{1, 1}, {2, 0.5}, {3, 0.18}, {4, 0.06}};

// A quick rising arpeggio of bells that rings out: about 0.6 s.
Samples Poker() {
    Samples out;
    const double notes[] = {kC6, kE6, kG6, kC7};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.065 * i;
        Add(out, {.start = start, .length = 0.6 - start, .pitch = notes[i], .pitchEnd = notes[i],
                  .level = i == 3 ? 0.9 : 0.6, .attack = 0.004, .release = 0.12,
                  .decay = i == 3 ? 0.22 : 0.14, .partials = kBell});
    }
    return out;
}

// Five bouncy notes up a major chord, each sliding up into its pitch, then a
// held chord with a little vibrato: about 0.8 s.
Samples HiHi() {
    Samples out;
    const double run[] = {kG5, kC6, kE6, kG6, kE6};
    for (int i = 0; i < 5; ++i) {
        Add(out, {.start = 0.07 * i, .length = 0.075, .pitch = run[i] * 0.94, .pitchEnd = run[i],
                  .level = 0.5, .attack = 0.005, .release = 0.03, .partials = kBright});
    }
    for (const double pitch : {kC6, kE6, kG6, kC7}) {
        Add(out, {.start = 0.36, .length = 0.44, .pitch = pitch, .pitchEnd = pitch, .level = 0.3,
                  .attack = 0.01, .release = 0.2, .decay = 0.35, .vibratoHz = 6.5,
                  .vibratoDepth = 0.012, .partials = kBright});
    }
    return out;
}

// "Oh" a little down, then a long "no" sliding an octave down with a
// sinking wobble: about 0.8 s.
Samples Ooh() {
    Samples out;
    Add(out, {.start = 0.0, .length = 0.26, .pitch = kC5, .pitchEnd = kBb4, .level = 0.8, .attack = 0.02,
              .release = 0.08, .partials = kVoice});
    Add(out, {.start = 0.28, .length = 0.52, .pitch = kA4, .pitchEnd = kA3, .level = 0.8, .attack = 0.025,
              .release = 0.25, .vibratoHz = 5.5, .vibratoDepth = 0.03, .partials = kVoice});
    // A soft fifth above the first syllable keeps it from sounding thin.
    Add(out, {.start = 0.0, .length = 0.26, .pitch = kC5 * 1.5, .pitchEnd = kBb4 * 1.5, .level = 0.2,
              .attack = 0.03, .release = 0.08, .partials = kVoice});
    return out;
}

void PutLe(std::ofstream& file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const std::string& path, const Samples& samples) {
    double loudest = 0.0;
    for (const double s : samples) loudest = std::max(loudest, std::abs(s));
    const double gain = loudest > 0 ? kPeak / loudest : 0.0;

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file.write("RIFF", 4);
    PutLe(file, 36 + dataBytes, 4);
    file.write("WAVE", 4);
    file.write("fmt ", 4);
    PutLe(file, 16, 4);        // format chunk size
    PutLe(file, 1, 2);         // PCM
    PutLe(file, 1, 2);         // mono
    PutLe(file, kRate, 4);
    PutLe(file, kRate * 2, 4); // bytes per second
    PutLe(file, 2, 2);         // bytes per frame
    PutLe(file, 16, 2);        // bits per sample
    file.write("data", 4);
    PutLe(file, dataBytes, 4);
    for (const double s : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767));
        PutLe(file, static_cast<std::uint16_t>(value), 2);
    }
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_maker <program folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const struct {
        const char* name;
        Samples (*make)();
    } sounds[] = {{"poker.wav", Poker}, {"hihi.wav", HiHi}, {"ooh.wav", Ooh}};
    for (const auto& sound : sounds) {
        if (!WriteWav(folder + sound.name, sound.make())) {
            std::fprintf(stderr, "sound_maker: cannot write %s%s\n", folder.c_str(), sound.name);
            return 1;
        }
    }
    return 0;
}
