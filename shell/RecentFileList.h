#pragma once
// The File menu's list of recently opened documents: 15 names, newest first,
// kept in Quorin.ini in the user's configuration folder.
#include <QObject>
#include <QStringList>

class RecentFileList : public QObject {
    Q_OBJECT
public:
    static constexpr int kSize = 15;

    // `iniPath` empty: the program's own ini file.
    explicit RecentFileList(const QString& iniPath = {});

    // Moves `name` to the top (a name of the same characteristic of the same
    // Part file counts as the same, SameDocument); the oldest beyond 15
    // drops out.
    void Add(const QString& name);
    void Remove(const QString& name);
    // The name `from` (or one SameDocument takes for it) becomes `to` where
    // it stands; a name of the same document as `to` elsewhere goes.
    void Replace(const QString& from, const QString& to);
    const QStringList& Names() const { return m_Names; }

    // While held, changes stay in memory; the release stores them. Writing
    // the ini file waits on the disk, which start-up does not.
    void HoldSaves();
    void ReleaseSaves();

signals:
    void changed();

private:
    void Save();

    QString m_IniPath;
    QStringList m_Names;
    bool m_Held = false;
    bool m_SavePending = false;
};
