// Opening a characteristic as a document: the Part file, its descriptions,
// the subgroups of the chosen selection, the gage sign-up and the station line.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/DocumentHost.h"
#include "document/DocumentName.h"
#include "document/DocumentSupport.h"
#include "document/GageGuestList.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <QDir>

#include <algorithm>

namespace {

// Part file paths are written with either separator.
qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
}

bool Failed(const char* text)
{
    platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
    return false;
}

// The characteristic sheet takes 1 to 99 samples (description slots for
// attribute data).
constexpr int kLargestSgSize = 99;

bool HasColumn(const std::vector<platform::db::ColumnDef>& columns, const QString& name)
{
    return std::any_of(columns.begin(), columns.end(), [&](const platform::db::ColumnDef& c) {
        return SameName(QString::fromStdString(c.name), name);
    });
}

// The subgroups are read column by column in the order of the field list,
// which the SG size builds: a size outside the sheet's range, or one the
// subgroup table does not hold (its last sample column missing, or one more
// there), would read other fields as samples.
bool SgSizeFits(CQuorinDoc& doc)
{
    const int size = doc.m_SgSize;
    if (size < 1 || size > kLargestSgSize)
        return false;
    std::vector<platform::db::ColumnDef> columns;
    try {
        columns = doc.m_Database.Columns(StoredTableName(doc.m_CurrentChar).toStdString());
    } catch (const platform::db::DbException&) {
        return true; // no table: the load says so
    }
    const QString sample = doc.m_AttributeFlag ? QStringLiteral("Desc_#%1") : QStringLiteral("Sample %1");
    return HasColumn(columns, sample.arg(size)) && !HasColumn(columns, sample.arg(size + 1));
}

// Capability and the out-of-specification counts mean nothing with the
// limits the wrong way round; the characteristic opens all the same.
void ReportReversedSpecs(const CQuorinDoc& doc)
{
    if (doc.m_Unilateral != 0 || !(doc.m_USL < doc.m_LSL))
        return;
    platform::MessageBox(QString("The USL (%1) of the characteristic '%2' is below its LSL (%3).\n\n"
                                 "The USL must be greater than the Target and\nthe Target must be greater than the LSL")
                             .arg(doc.m_USL)
                             .arg(doc.m_CurrentChar)
                             .arg(doc.m_LSL),
                         "Invalid Specifications...", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace

bool CQuorinDoc::OnOpenDocument(const QString& name)
{
    if (name == kOverviewDocument)
        return true;
    const QString openName = DisplayTableName(name);
    const std::optional<DocumentName> parts = SplitDocumentName(openName);
    m_CurrentChar = parts ? parts->key : openName;
    // The Part file is the one the path names, extension and all; a path
    // without extension names its ".MDB".
    const PartFileLookup file = parts ? FindPartFile(parts->path) : PartFileLookup{};
    const QString path = DocumentPartPath(file.path);
    m_PartFilePath = path;

    m_FileName = path;
    const qsizetype separator = LastSeparator(path);
    if (separator > 1) {
        m_FileName = path.mid(separator + 1);
        m_Folder = path.left(separator);
        QDir::setCurrent(QString::fromStdString(platform::ResolvePath(m_Folder.toStdString())));
    }
    if (file.status == PartFileLookup::Status::Several)
        return false;
    if (file.status == PartFileLookup::Status::Missing) {
        platform::MessageBox(QString("Sorry, unable to find the Part File '%1'.\n\nPlease choose a different part.")
                                 .arg(parts ? parts->path : QString()),
                             "The file was not found", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    ReportReadOnlyPartFileName(file.path);
    if (!OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + file.path + ";FIL=RedISAM;")) {
        platform::AfxMessageBox("Error Doing Open on " + path, platform::MB_OK | platform::MB_ICONSTOP);
        ClosePartDatabase();
        return false;
    }
    const bool described = (ReadPartDescTable() || Failed("Doing ReadPartDescTable, Got SQL Error: ")) &&
                           (ReadCharDescTable(true) || Failed("Doing ReadCharDescTable, Got SQL Error: ")) &&
                           (Read_VarFieldTable() || Failed("Doing Read_VarFieldTable, Got SQL Error: "));
    if (!described) {
        ClosePartDatabase();
        return false;
    }
    if (!SgSizeFits(*this)) {
        docsupport::ReportInvalidSgSize();
        ClosePartDatabase();
        return false;
    }

    QString select = "SELECT * FROM [" + StoredTableName(m_CurrentChar) + "] ";
    if (m_SelUserQuery)
        select += " WHERE " + m_Query;
    select += " ORDER BY [Date] DESC,[Time] DESC";
    m_DataSQL = select;
    if (!Read_DataTable(select, m_SelMostRecent ? -m_MostRecentCount : 0, 1)) {
        platform::MessageBox(QString("Sorry, unable to find the characteristic '%1'.\n\nPlease choose a different characteristic.")
                                 .arg(m_CurrentChar),
                             "The part / characteristic was not found",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        ClosePartDatabase();
        m_JustOpened = false;
        return false;
    }

    const options::OptionText specialOptions(m_pApp->m_SpecialOptions.toStdString());
    if (const auto port = specialOptions.Number(options::keywords::kCommPort); port && m_CommPort > 0)
        m_CommPort = int(*port);
    DocumentHost* host = TheDocumentHost();
    if (host)
        host->CommGuests().CommSignup(this, m_CommPort, m_CommParms, m_CommHandshaking, m_GageID, m_GageIDPos,
                                      int(m_GageID.size()), m_GageSPos, m_GageSBytes, m_MinGageRecLen,
                                      m_MaxGageRecLen, m_MathFormula);
    m_JustOpened = true;
    m_CommSignedUp = true;
    ReportReversedSpecs(*this);

    if (host && m_pApp->m_KenoviewMode == "ENABLED")
        host->StationChartOpened(*this);
    return true;
}

void CQuorinDoc::FollowRenamedCharacteristic(const QString& key)
{
    const QString oldKey = m_CurrentChar;
    m_CurrentChar = key;
    // The subgroup selection may have been upper-cased by its reader.
    m_DataSQL.replace("[" + StoredTableName(oldKey) + "]", "[" + StoredTableName(key) + "]", Qt::CaseInsensitive);
    if (const std::optional<DocumentName> name = SplitDocumentName(GetPathName()))
        SetPathName(name->path + "," + key);
    DocumentHost* host = TheDocumentHost();
    if (host && m_pApp->m_KenoviewMode == "ENABLED")
        host->StationChartRenamed(*this, oldKey);
}
