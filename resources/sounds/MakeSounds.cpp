// quorin_make_sounds <tones.txt> <folder>: writes each sound that tones.txt
// describes into <folder> as a wave file (PCM, 16 bits, mono, 22,050 Hz).
// Every tone is a sine that fades in and out over a few milliseconds, so
// that it starts and stops without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
// Half of the 16-bit peak, so a rounded sample reaches 16384 at the most and fits in an int16_t.
constexpr double kLoudness = 0.5 * 32767;
constexpr double kFadeMs = 4;

// Equal pitches make a steady tone; different ones make a glide from the first to the second.
struct Tone {
    double fromHz = 0; // 0: a rest
    double toHz = 0;
    int ms = 0;
};

struct Sound {
    std::string name;
    std::vector<Tone> tones;
};

// "<Hz>:<ms>", "<Hz>-<Hz>:<ms>" or "rest:<ms>".
bool ParseTone(const std::string& word, Tone& tone)
{
    // ReadSounds passes the same Tone for each word, and "rest" sets no pitch, so without this
    // reset a rest would sound at the pitch before it.
    tone = Tone{};
    const std::size_t colon = word.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string pitch = word.substr(0, colon);
    // stoi and stod throw when there is no number or it is out of range; the catch turns both into
    // "not a tone".
    try {
        tone.ms = std::stoi(word.substr(colon + 1));
        if (pitch != "rest") {
            const std::size_t dash = pitch.find('-');
            // "440-880:200" gives 440, 880 and 200 ms. Without a dash, substr takes the whole
            // pitch and both ends are equal.
            tone.fromHz = std::stod(pitch.substr(0, dash));
            tone.toHz = dash == std::string::npos ? tone.fromHz : std::stod(pitch.substr(dash + 1));
        }
    } catch (const std::exception&) {
        return false;
    }
    return tone.ms > 0 && tone.fromHz >= 0 && tone.toHz >= 0;
}

// The sounds of tones.txt; false, after saying which line, on a line it
// cannot read.
bool ReadSounds(const std::string& path, std::vector<Sound>& sounds)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        Sound sound;
        // A blank line yields no name and is skipped like a comment. The name is not empty once
        // the read succeeds, so front() has a character to look at.
        if (!(words >> sound.name) || sound.name.front() == '#')
            continue;
        Tone tone;
        // The push happens in the loop's step, after ParseTone has filled the tone.
        for (std::string word; words >> word; sound.tones.push_back(tone))
            if (!ParseTone(word, tone)) {
                std::cerr << path << ":" << number << ": not a tone: " << word << "\n";
                return false;
            }
        if (sound.tones.empty()) {
            std::cerr << path << ":" << number << ": " << sound.name << " has no tones\n";
            return false;
        }
        sounds.push_back(sound);
    }
    return true;
}

std::vector<std::int16_t> Samples(const Sound& sound)
{
    std::vector<std::int16_t> samples;
    for (const Tone& tone : sound.tones) {
        // Rounded down: 100 ms is 2205 samples, 1 ms is 22.
        const int count = tone.ms * kRate / 1000;
        // 88.2 samples for the 4 ms fade.
        const double fade = kFadeMs * kRate / 1000;
        // The phase is summed sample by sample, so a glide changes pitch without a jump in the
        // wave.
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            if (tone.fromHz == 0) {
                samples.push_back(0);
                continue;
            }
            // Halfway through a glide from 440 to 880 this is 660.
            const double hz = tone.fromHz + (tone.toHz - tone.fromHz) * i / count;
            phase += 2 * std::numbers::pi * hz / kRate;
            // Zero at the first and last sample, about 0.5 at sample 44, and 1 between the fades.
            // A tone shorter than two fades, about 8 ms, never reaches full loudness.
            const double envelope = std::min({1.0, i / fade, (count - 1 - i) / fade});
            samples.push_back(std::int16_t(std::lround(kLoudness * envelope * std::sin(phase))));
        }
    }
    return samples;
}

void PutLittleEndian(std::ostream& out, std::uint32_t value, int bytes)
{
    // Shifting gives the same order on any machine: 22050 (0x5622) in four bytes is 22 56 00 00.
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xff));
}

bool WriteWave(const std::string& path, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    out << "RIFF";
    // The size counts what follows it: 4 for "WAVE", 24 for the format chunk with its header and 8
    // for the data header. A 100 ms tone has 4410 data bytes, so 4446 is written.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    PutLittleEndian(out, 16, 4);         // the format chunk's size
    PutLittleEndian(out, 1, 2);          // PCM
    PutLittleEndian(out, 1, 2);          // mono
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * 2, 4);  // bytes a second
    PutLittleEndian(out, 2, 2);          // bytes a frame
    PutLittleEndian(out, 16, 2);         // bits a sample
    out << "data";
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples)
        PutLittleEndian(out, std::uint16_t(sample), 2);
    // Closed before the test, so that a failure while flushing the last bytes is noticed too.
    out.close();
    if (!out)
        std::cerr << path << ": cannot be written\n";
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: quorin_make_sounds <tones.txt> <folder>\n";
        return 2;
    }
    std::vector<Sound> sounds;
    // The whole list is read before the first file is written, so an unreadable line leaves no
    // output.
    if (!ReadSounds(argv[1], sounds))
        return 1;
    // The name serves as the file name as it stands, and the folder must already exist. A failure
    // stops the run and leaves the files written before it.
    for (const Sound& sound : sounds)
        if (!WriteWave(std::string(argv[2]) + "/" + sound.name, Samples(sound)))
            return 1;
    return 0;
}
