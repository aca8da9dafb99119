#pragma once
// "Clone from an existing Characteristic ...": where the source comes from
// (the Part file of the active window or another one the user picks) and
// its settings read into scratch page records.
#include <QString>
#include <optional>

class QWidget;
struct CharacteristicPages;

namespace charclone {

struct Source {
    QString partFilePath; // without its extension
    QString key;
};

// Asks for the source; nothing when the user gave up or a message said why.
std::optional<Source> ChooseSource(QWidget* parent);

// The source's settings as the five pages hold them, its port the one in
// use (which COMM# may have chosen); false after the document layer's
// message.
bool ReadSource(const Source& source, CharacteristicPages& pages, QString* partNumber);

// The name and the dept/process of a key: split at " ---- " standing after
// its first character, else "char" and "process".
void SplitKey(const QString& key, QString* name, QString* deptProcess);

} // namespace charclone
