// Every sound the program's code asks for by name comes with the build: a
// wave file among the default files of a working folder, short, and unlike
// every other sound. The names are read from the code's calls of the sound
// service, so that a new sound cannot be added without its file.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

const QString kDefaults = QUORIN_BINARY_DIR "/defaults";
// The program's code; the sound service itself (platform/sound) only
// passes names on.
const QStringList kCodeFolders = {"platform", "document", "charts", "entry", "setup", "reports", "shell", "app"};

// The program's source files by path from the source folder.
QMap<QString, QString> ProgramSources()
{
    QMap<QString, QString> sources;
    for (const QString& folder : kCodeFolders) {
        QDirIterator it(QUORIN_SOURCE_DIR "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(QUORIN_SOURCE_DIR).relativeFilePath(path);
            if (relative.startsWith("platform/sound/"))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                sources.insert(relative, QString::fromUtf8(file.readAll()));
        }
    }
    return sources;
}

QStringList WaveLiterals(const QString& text)
{
    static const QRegularExpression literal(R"re("([^"\s]+\.wav)")re", QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const auto& match : literal.globalMatch(text))
        names << match.captured(1);
    return names;
}

// The .wav literals a variable or constant named `name` is set to.
QStringList AssignedWaveLiterals(const QString& text, const QString& name)
{
    const QRegularExpression assignment("\\b" + QRegularExpression::escape(name) + R"re(\s*=\s*("[^"]*"))re");
    QStringList names;
    for (const auto& match : assignment.globalMatch(text))
        names << WaveLiterals(match.captured(1));
    return names;
}

struct PlayedSounds {
    QSet<QString> names;
    // "<file>: <argument>" of each call whose name the scan cannot read.
    QStringList unread;
};

// The first argument of every PlaySound call: a literal, or a variable or
// constant set to literals in the same file or elsewhere in the program.
PlayedSounds ScanPlayedSounds()
{
    static const QRegularExpression call(R"(\bPlaySound\s*\(\s*([^,)]+))");
    static const QRegularExpression identifier(R"(^(?:\w+::)*(\w+)$)");
    const QMap<QString, QString> sources = ProgramSources();
    PlayedSounds played;
    for (auto source = sources.begin(); source != sources.end(); ++source)
        for (const auto& match : call.globalMatch(source.value())) {
            const QString argument = match.captured(1).trimmed();
            QStringList names = WaveLiterals(argument);
            const auto named = identifier.match(argument);
            if (names.isEmpty() && named.hasMatch()) {
                names = AssignedWaveLiterals(source.value(), named.captured(1));
                for (auto other = sources.begin(); names.isEmpty() && other != sources.end(); ++other)
                    names = AssignedWaveLiterals(other.value(), named.captured(1));
            }
            if (names.isEmpty())
                played.unread << source.key() + ": " + argument;
            for (const QString& name : names)
                played.names.insert(name);
        }
    return played;
}

// A PCM wave file as the sound player reads it: its first channel.
struct Wave {
    int rate = 0;
    std::vector<double> samples; // -1 to 1

    double Seconds() const { return double(samples.size()) / rate; }
};

std::optional<Wave> ReadWave(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    Wave wave;
    int channels = 0;
    int bits = 0;
    bool hasData = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        if (body + size > bytes.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (u16(body) != 1) // PCM
                return std::nullopt;
            channels = u16(body + 2);
            wave.rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (id == "data" && channels > 0 && (bits == 8 || bits == 16)) {
            const qsizetype frame = channels * bits / 8;
            for (qsizetype i = body; i + frame <= body + size; i += frame)
                wave.samples.push_back(bits == 8 ? (quint8(bytes[i]) - 128) / 128.0
                                                 : qint16(u16(i)) / 32768.0);
            hasData = true;
        }
        at = body + size + (size & 1);
    }
    if (!hasData || wave.rate < 8000)
        return std::nullopt;
    return wave;
}

// What the ear follows: the pitch of each 20 ms, from the zero crossings of a
// tone; 0 where it is silent.
std::vector<double> PitchContour(const Wave& wave)
{
    const std::size_t frame = std::size_t(wave.rate / 50);
    std::vector<double> contour;
    for (std::size_t start = 0; start + frame <= wave.samples.size(); start += frame) {
        double energy = 0;
        int crossings = 0;
        for (std::size_t i = start; i < start + frame; ++i) {
            energy += wave.samples[i] * wave.samples[i];
            if (i > start && (wave.samples[i - 1] < 0) != (wave.samples[i] < 0))
                ++crossings;
        }
        const bool silent = std::sqrt(energy / double(frame)) < 0.02;
        contour.push_back(silent ? 0 : crossings * 50 / 2.0);
    }
    return contour;
}

// Two sounds an ear takes for one: as long (within a quarter), and of the
// same pitch (within two semitones) and silences nearly throughout.
bool SoundAlike(const Wave& a, const Wave& b)
{
    if (std::max(a.Seconds(), b.Seconds()) > 1.25 * std::min(a.Seconds(), b.Seconds()))
        return false;
    const std::vector<double> x = PitchContour(a);
    const std::vector<double> y = PitchContour(b);
    const std::size_t common = std::min(x.size(), y.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < common; ++i) {
        const bool bothSound = x[i] > 0 && y[i] > 0;
        if ((x[i] > 0) != (y[i] > 0) || (bothSound && std::max(x[i], y[i]) > 1.12 * std::min(x[i], y[i])))
            ++differing;
    }
    return differing * 5 < std::max<std::size_t>(common, 1);
}

TEST(SoundFiles, EverySoundTheCodePlaysIsAShortWaveFileOfTheDefaultsUnlikeTheOthers)
{
    const PlayedSounds played = ScanPlayedSounds();
    EXPECT_TRUE(played.unread.isEmpty()) << "names the scan cannot read: "
                                         << played.unread.join("; ").toStdString();
    // The scan reads literals in the calls, a variable set before the call
    // and a constant of another file.
    for (const char* name : {"ooc.wav", "extrarec.wav", "keyb-oos.wav"})
        EXPECT_TRUE(played.names.contains(name)) << name;

    QMap<QString, Wave> waves;
    for (const QString& name : played.names) {
        const std::optional<Wave> wave = ReadWave(kDefaults + "/" + name);
        if (!wave) {
            ADD_FAILURE() << name.toStdString() << " is not a readable wave file of the defaults";
            continue;
        }
        EXPECT_GE(wave->Seconds(), 0.02) << name.toStdString();
        EXPECT_LE(wave->Seconds(), 1.0) << name.toStdString();
        const auto loudest = std::ranges::max(wave->samples, {}, [](double s) { return std::abs(s); });
        EXPECT_GT(std::abs(loudest), 0.1) << name.toStdString() << " is silent";
        waves.insert(name, *wave);
    }
    for (auto a = waves.begin(); a != waves.end(); ++a)
        for (auto b = std::next(a); b != waves.end(); ++b)
            EXPECT_FALSE(SoundAlike(a.value(), b.value())) << a.key().toStdString() << " sounds like "
                                                           << b.key().toStdString();
}

// No sound is shipped that the program never plays.
TEST(SoundFiles, TheDefaultsHoldOnlySoundsTheCodePlays)
{
    const PlayedSounds played = ScanPlayedSounds();
    for (const QString& name : QDir(kDefaults).entryList({"*.wav"}, QDir::Files))
        EXPECT_TRUE(played.names.contains(name)) << name.toStdString();
}

// The comparison tells sounds apart by pitch, rhythm and length, and takes
// two makings of one tone for the same sound.
TEST(SoundFiles, TheEarsComparisonTellsToneShapesApart)
{
    const auto tone = [](const std::vector<std::pair<double, int>>& notes) {
        Wave wave;
        wave.rate = 22050;
        double phase = 0;
        for (const auto& [hz, ms] : notes)
            for (int i = 0; i < ms * wave.rate / 1000; ++i) {
                phase += 2 * std::numbers::pi * hz / wave.rate;
                wave.samples.push_back(hz > 0 ? 0.5 * std::sin(phase) : 0.0);
            }
        return wave;
    };
    const Wave blip = tone({{1320, 80}});
    EXPECT_TRUE(SoundAlike(blip, tone({{1330, 82}})));
    EXPECT_FALSE(SoundAlike(blip, tone({{1320, 200}})));
    EXPECT_FALSE(SoundAlike(blip, tone({{880, 80}})));
    EXPECT_FALSE(SoundAlike(tone({{392, 100}, {0, 100}, {392, 100}}), tone({{392, 300}})));
    EXPECT_FALSE(SoundAlike(tone({{1000, 75}, {700, 75}, {1000, 75}, {700, 75}}), tone({{1000, 300}})));
}

} // namespace
