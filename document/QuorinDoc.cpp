// Construction, closing and destruction of the document.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/DocumentHost.h"
#include "document/GageGuestList.h"
#include "document/station/StationLog.h"
#include "platform/text/LineText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"

#include <algorithm>

// Holds the document's lifetime code and small helpers for names, errors and logging. The
// constructor ties the document to the shared application state, and ClosePartDatabase undoes what
// opening a Part file set up, guided by flags that tell which parts are in use. The destructor
// relies on that close and then reports a closed chart to the host. The name helpers convert table
// names between stored and displayed form and refuse characters that are not allowed.
QString StoredTableName(const QString& key)
{
    QString name = key;
    return name.replace(u'.', kStoredDot);
}

// The reverse of StoredTableName. The round trip is exact as long as the name did not already
// contain kStoredDot, because each one becomes a dot here.
QString DisplayTableName(const QString& stored)
{
    QString name = stored;
    return name.replace(kStoredDot, u'.');
}

// True means refused, and the user has then been told; callers stop on true. Only the first
// control character found is named.
bool RefuseControlCharacters(const QString& what, const QString& text)
{
    const std::optional<QChar> control = platform::text::FirstControlCharacter(text);
    if (!control)
        return false;
    platform::MessageBox("You entered a control character (" + platform::text::CodeName(*control) + ") in the " + what +
                             ".\nLine breaks, tabs and other characters that cannot be seen are not allowed.",
                         "Invalid characters entered...", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return true;
}

bool RefuseInvalidNameCharacters(const QString& what, const QString& text)
{
    // Control characters are tested first and end the check, so the user sees one message even if
    // the text breaks both rules.
    if (RefuseControlCharacters(what, text))
        return true;
    static const QString kInvalid = "`'!:[]|";
    // Single dashes are allowed and so are three in a row: "A---B" passes, "A----B" is refused.
    if (std::ranges::none_of(text, [](QChar c) { return kInvalid.contains(c); }) && !text.contains("----"))
        return false;
    platform::MessageBox("You entered an invalid character in the " + what +
                             ".\nYou are not allowed to use:    ` ' ! : [ ] | \nor include four dashes (----) in a row.",
                         "Invalid characters entered...", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return true;
}

CQuorinDoc::CQuorinDoc() : m_pApp(&SharedState()), m_Recordset(m_Database) {}

CQuorinDoc::~CQuorinDoc()
{
    try {
        if (m_DbOpen)
            ClosePartDatabase();
        // A chart whose Part file has no Part number still wrote its lines
        // when it opened, so they go too.
        const bool chartDocument = !m_PartNumber.isEmpty() || !m_FileName.isEmpty();
        // Runs after the close, which leaves m_PartNumber and m_FileName untouched, so they can
        // still show whether this document was a chart. The host may already be gone.
        DocumentHost* host = TheDocumentHost();
        if (host && chartDocument && m_pApp->m_KenoviewMode == "ENABLED")
            host->StationChartClosed(*this);
    } catch (...) {
        // Nothing may leave a destructor; the operations report their own failures.
    }
}

bool CQuorinDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CQuorinDoc::ClosePartDatabase()
{
    // The recordset reads through the database, so it is closed first.
    m_Recordset.Close();
    m_Database.Close();
    // The flag is cleared after the sign-out, so a repeated close does not sign out twice. It is
    // cleared even when no host is left to tell.
    if (m_CommSignedUp) {
        if (DocumentHost* host = TheDocumentHost())
            host->CommGuests().CommSignout(this, m_CommPort);
        m_CommSignedUp = false;
    }
    FreeDataArrays();
    if (m_TableNamesAllocated) {
        m_CharTableNames.clear();
        m_TableNamesAllocated = false;
    }
    m_DbOpen = false;
}

void CQuorinDoc::FreeDataArrays()
{
    // Each group is released only if its flag is set, which makes a second call harmless.
    if (m_DataArraysAllocated) {
        m_SgTexts = {};
        m_SgValues = {};
        m_SgRows = {};
        m_DataArraysAllocated = false;
    }
    if (m_FieldArraysAllocated) {
        m_FieldName.clear();
        m_FieldType.clear();
        m_FieldFormat.clear();
        m_FieldFlags.clear();
        m_FieldArraysAllocated = false;
    }
}

void CQuorinDoc::ResetSgTexts(int count)
{
    // One width per text or Date field, in field order; sample and number fields take no place
    // here. The field arrays must be loaded first. A negative width becomes 0.
    std::vector<int> widths;
    for (int i = 0; i < m_NumFields; ++i) {
        const QString type = m_FieldType.value(i);
        if (type == "text" || type == "Date")
            widths.push_back(std::max(0, int(platform::ReadNumber(m_FieldFormat.value(i).toStdString()))));
    }
    m_SgTexts.Reset(std::move(widths), count);
}

void CQuorinDoc::ReportDbError(const QString& text, const QString& caption)
{
    m_DaoErrorText = text;
    platform::MessageBox(text, caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// The station log is written with this station's settings; logging off
// stamps the log-off time as the station's start time.
int CQuorinDoc::UpdateKenoviewLOG(const QString& stationState)
{
    StationSettings settings = StationOf(*m_pApp);
    // The leading :: selects the free function; without it the method would call itself.
    const int result = ::UpdateKenoviewLOG(settings, stationState);
    // settings is a local copy, so a start time changed by the call has to be carried back to the
    // application.
    m_pApp->m_StartTime = settings.startTime;
    return result;
}

bool CQuorinDoc::AnyExtendedLimit() const
{
    // A limit that is not set counts as 0.0, so unset and zero are treated alike. One nonzero
    // value among the four is enough.
    for (const std::optional<double>& limit : {m_UCLx, m_LCLx, m_UCLr, m_LCLr})
        if (limit.value_or(0.0) != 0.0)
            return true;
    return false;
}
