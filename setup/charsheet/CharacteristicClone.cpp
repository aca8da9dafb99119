/*
 * Finds the characteristic to copy and reads its settings. ChooseSource offers the active window's
 * Part file first and asks for another file if the user declines or nothing is on offer there;
 * either way the result is a path and a key. ReadSource opens that file in a temporary document
 * and fills the caller's page records from it. SplitKey divides the key into the two names the
 * required page shows.
 */
#include "setup/charsheet/CharacteristicClone.h"

#include "document/FrameDocuments.h"
#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "platform/dialogs/CharacteristicChooserDlg.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"
#include "setup/charsheet/CharacteristicEditing.h"
#include "setup/charsheet/CharacteristicPages.h"

namespace charclone {
namespace {

const QString kKeySeparator = QStringLiteral(" ---- ");

// The chooser's list: names of a Part file, the choice taking their place.
class NameList : public CharTableNameList {
public:
    NameList(const QString& path, const QStringList& names) : m_Path(path), m_Names(names) {}
    QString PartFilePath() const override { return m_Path; }
    QStringList CharTableNames() const override { return m_Names; }
    void SetCharTableNames(const QStringList& names) override { m_Names = names; }

private:
    QString m_Path;
    QStringList m_Names;
};

// One of `names` chosen in the chooser; nothing after Cancel.
std::optional<QString> ChooseOne(const QString& path, const QStringList& names, QWidget* parent)
{
    // The chooser only points to this list, which lives until the modal call is over. An OK that
    // leaves no name counts as Cancel.
    NameList list(path, names);
    CCharacteristicChooserDlg chooser(parent);
    chooser.m_bClone = true;
    chooser.m_bMultiSelect = false;
    chooser.m_pDoc = &list;
    if (chooser.DoModal() != platform::IDOK || list.CharTableNames().isEmpty())
        return std::nullopt;
    return list.CharTableNames().first();
}

// The characteristics of the Part file `path`; nothing
// after the document layer's message.
std::optional<QStringList> ListCharacteristics(const QString& path)
{
    CQuorinDoc doc;
    doc.m_PartFilePath = path;
    if (!doc.ListCharTables())
        return std::nullopt;
    // Only the first m_NumCharTables entries are returned, whatever the length of the list.
    return doc.m_CharTableNames.mid(0, doc.m_NumCharTables);
}

// A characteristic of the active window's Part file, when the user wants
// one of those; *stop is set when the clone ends here.
std::optional<Source> FromActivePart(QWidget* parent, bool* stop)
{
    // An empty result with *stop unset sends ChooseSource on to the file dialog; with *stop set,
    // after a failed listing or a cancelled chooser, the clone is over.
    const CQuorinDoc* active = ActiveDocumentOf(platform::Frame());
    if (!active)
        return std::nullopt;
    const std::optional<QStringList> names = ListCharacteristics(active->m_PartFilePath);
    if (!names) {
        *stop = true;
        return std::nullopt;
    }
    if (names->isEmpty())
        return std::nullopt;
    const QString question =
        names->size() == 1
            ? QString("Do you wish to clone the '%1' characteristic of THIS part?").arg(active->m_CurrentChar)
            : QString("Do you wish to clone from one of the %1 characterstics of THIS part?").arg(names->size());
    if (platform::MessageBox(question, QStringLiteral(" "), platform::MB_YESNO) != platform::IDYES)
        return std::nullopt;
    // The question has already named the only characteristic, so no chooser is needed; the key is
    // the active document's current one.
    if (names->size() == 1)
        return Source{active->m_PartFilePath, active->m_CurrentChar};
    const std::optional<QString> key = ChooseOne(active->m_PartFilePath, *names, parent);
    if (!key)
        *stop = true;
    return key ? std::optional<Source>(Source{active->m_PartFilePath, *key}) : std::nullopt;
}

} // namespace

std::optional<Source> ChooseSource(QWidget* parent)
{
    bool stop = false;
    if (std::optional<Source> source = FromActivePart(parent, &stop); source || stop)
        return source;
    const std::optional<QString> file =
        PickPartFileToClone(QStringLiteral("Select the Part File that you wish to Clone ...."), parent);
    if (!file)
        return std::nullopt;
    const PartFileLookup found = FindPartFile(*file);
    if (found.status != PartFileLookup::Status::Found)
        return std::nullopt;
    const QString& path = found.path;
    const std::optional<QStringList> names = ListCharacteristics(path);
    if (!names)
        return std::nullopt;
    if (names->isEmpty()) {
        platform::AfxMessageBox(QStringLiteral("Sorry, there are no characteristics in that file.\n\nPlease choose another."));
        return std::nullopt;
    }
    const std::optional<QString> key = ChooseOne(path, *names, parent);
    return key ? std::optional<Source>(Source{path, *key}) : std::nullopt;
}

bool ReadSource(const Source& source, CharacteristicPages& pages, QString* partNumber)
{
    CQuorinDoc doc;
    doc.m_PartFilePath = source.partFilePath;
    if (!doc.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + WithPartExtension(source.partFilePath) + ";FIL=RedISAM;"))
        return false;
    doc.m_CurrentChar = source.key;
    // The second table is read only if the first succeeded, and the pages and part number are
    // filled only after both.
    const bool read = doc.ReadPartDescTable() && doc.ReadCharDescTable(false);
    if (read) {
        chareditor::FillPages(doc, pages);
        // Set after FillPages so that it cannot overwrite them. The pointer is cleared because doc
        // ends with this call and must not be referred to afterwards.
        pages.gage.m_CommPort = doc.m_CommPort;
        pages.misc.m_pDoc = nullptr;
        *partNumber = doc.m_PartNumber;
    }
    // Reached after a failed read too, so the opened database is closed on both paths.
    doc.ClosePartDatabase();
    return read;
}

void SplitKey(const QString& key, QString* name, QString* deptProcess)
{
    // Searching from index 1 keeps the name from being empty. "Bore ---- Lathe" is cut at 4, and 4
    // + 6 = 10 is where "Lathe" starts; without a separator cut is -1 and the fixed names are
    // used.
    const qsizetype cut = key.indexOf(kKeySeparator, 1);
    *name = cut > 0 ? key.left(cut) : QStringLiteral("char");
    *deptProcess = cut > 0 ? key.mid(cut + kKeySeparator.size()) : QStringLiteral("process");
}

} // namespace charclone
