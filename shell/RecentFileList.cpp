/*
 * Holds the names in memory and rewrites the whole stored list when it changes. Add, Remove and
 * Replace edit m_Names, call Save and then emit changed, so listeners hear of a change even while
 * HoldSaves keeps it off the disk.
 */
#include "shell/RecentFileList.h"

#include "document/DocumentName.h"

#include <QSettings>
#include <algorithm>
#include <memory>

namespace {

constexpr const char* kGroup = "Recent File List";

QString Key(int i) { return QStringLiteral("File%1").arg(i + 1); }

std::unique_ptr<QSettings> OpenSettings(const QString& iniPath)
{
    if (iniPath.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Quorin", "Quorin");
    return std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

} // namespace

RecentFileList::RecentFileList(const QString& iniPath) : m_IniPath(iniPath)
{
    auto settings = OpenSettings(m_IniPath);
    settings->beginGroup(kGroup);
    for (int i = 0; i < kSize; ++i) {
        // Missing or empty entries are skipped, so gaps in the stored numbering close up.
        QString name = settings->value(Key(i)).toString();
        if (!name.isEmpty())
            m_Names << name;
    }
}

void RecentFileList::Add(const QString& name)
{
    m_Names.removeIf([&](const QString& n) { return SameDocument(n, name); });
    m_Names.prepend(name);
    while (m_Names.size() > kSize)
        m_Names.removeLast();
    Save();
    emit changed();
}

void RecentFileList::Remove(const QString& name)
{
    // Compares the exact text, unlike Add and Replace, which go by SameDocument.
    if (m_Names.removeAll(name) == 0)
        return;
    Save();
    emit changed();
}

void RecentFileList::Replace(const QString& from, const QString& to)
{
    const auto same = SameDocument;
    const qsizetype at = std::find_if(m_Names.begin(), m_Names.end(), [&](const QString& n) { return same(n, from); })
                         - m_Names.begin();
    if (at == m_Names.size())
        return;
    m_Names[at] = to;
    // Going down, a removal shifts only entries already visited, so `at` needs no correction: once
    // i is below it, the renamed entry is not met again.
    for (qsizetype i = m_Names.size() - 1; i >= 0; --i)
        if (i != at && same(m_Names[i], to))
            m_Names.removeAt(i);
    Save();
    emit changed();
}

void RecentFileList::HoldSaves()
{
    m_Held = true;
}

void RecentFileList::ReleaseSaves()
{
    // Cleared first, or Save would only mark itself pending again.
    m_Held = false;
    if (m_SavePending)
        Save();
}

void RecentFileList::Save()
{
    m_SavePending = m_Held;
    if (m_Held)
        return;
    auto settings = OpenSettings(m_IniPath);
    // Without this, a list shortened from five names to three would leave File4 and File5 to
    // return at the next load.
    settings->remove(kGroup);
    settings->beginGroup(kGroup);
    for (int i = 0; i < m_Names.size(); ++i)
        settings->setValue(Key(i), m_Names[i]);
}
