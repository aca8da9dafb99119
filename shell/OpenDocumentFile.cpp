// Opening a characteristic by its document name "<Part file>,<key>": the
// start-up view of the characteristic, an already open document, the start
// message; and the names the recent-file list admits.
#include "shell/QuorinApp.h"

#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/ShellCommands.h"

#include <QDir>
#include <QMdiArea>
#include <QWindow>

using namespace platform;

namespace {

constexpr const char* kNotFoundCaption = "The file was not found";

struct ViewOfLetter {
    CMultiDocTemplate::Kind kind;
    QString word;
};

// The view a letter opens on a document: charts for X R H P U N C, the data
// entry for any other letter.
ViewOfLetter ViewForLetter(const QString& letter)
{
    static const QHash<QString, QString> chartWords = {{"X", "XBAR"}, {"R", "RAIN"}, {"H", "HIST"},
                                                       {"P", "P"},    {"U", "U"},    {"N", "N"},
                                                       {"C", "C"}};
    if (chartWords.contains(letter))
        return {CMultiDocTemplate::Kind::Chart, chartWords.value(letter)};
    return {CMultiDocTemplate::Kind::Entry, "ENTER"};
}

// The file named after "*START=" in the upper-cased text, up to the end of
// the first ".TXT" after it; empty when either is missing.
QString StartMessageFile(const QString& specialInst)
{
    const QString upper = specialInst.toUpper();
    qsizetype start = upper.indexOf("*START=");
    if (start < 0)
        return {};
    start += 7;
    const qsizetype end = upper.indexOf(".TXT", start);
    return end < 0 ? QString() : upper.mid(start, end + 4 - start);
}

// The first ten lines of the start message file, shown in one box.
void ShowStartMessage(const CQuorinDoc& doc)
{
    const QString file = StartMessageFile(doc.m_SpecialInst);
    QStringList lines;
    if (file.isEmpty() || !GP_Text_Read(file, 10, false, lines) || lines.isEmpty())
        return;
    QString text = QStringLiteral("Start Message for: \n\tPart No: \t%1\n\tChar: \t%2\n\n")
                       .arg(doc.m_PartNumber, doc.m_CurrentChar);
    for (const QString& line : lines)
        text += line + "\n";
    MessageBox(text, QStringLiteral(""), MB_ICONEXCLAMATION);
}

// The new chart paints before anything that follows its opening: the events
// its opening queued are handled now. Once the main window is on the screen
// that is all the paint needs; a display that has not yet shown it gets a
// short wait.
void LetTheChartPaint(const QWidget& frame)
{
    PumpMessages(0, true);
    const QWindow* window = frame.windowHandle();
    if (!window || !window->isExposed())
        PumpMessages(10, true);
}

} // namespace

bool CQuorinApp::OpenDocumentFile(const QString& documentName)
{
    return OpenDocumentByName(documentName) != nullptr;
}

bool OpenDocumentFile(const QString& documentName)
{
    CQuorinApp* app = QuorinApp();
    return app && app->OpenDocumentFile(documentName);
}

CQuorinDoc* CQuorinApp::OpenDocumentByName(const QString& givenName)
{
    // A relative Part file name (on the command line, in a layout or station
    // file) is taken from the current folder as it is now: FOLDER= or
    // /FOLDER= moved it, or the last document opened did; the document and
    // all that names it take the whole path.
    const QString wholeName = WholeDocumentName(givenName, QDir::currentPath());
    auto* frame = qobject_cast<CInitFrame*>(m_pMainWnd);
    if (!frame)
        return nullptr;
    const int children = frame->CountChildWindows();
    const std::optional<DocumentName> parts = SplitDocumentName(wholeName);
    if (!parts) {
        MessageBox("Illegal Part/Char on MRU (no comma).", kNotFoundCaption, MB_ICONEXCLAMATION);
        return nullptr;
    }
    const QString& key = parts->key;
    // The Part file is found once, as named: the document and every name
    // of it hold the file found, extension and all.
    const PartFileLookup file = FindPartFile(parts->path);
    if (file.status == PartFileLookup::Status::Several)
        return nullptr;
    if (file.status == PartFileLookup::Status::Missing) {
        MessageBox(QStringLiteral("Sorry, unable to find the Part File '%1'.\n\nPlease choose a different part.")
                       .arg(parts->path),
                   kNotFoundCaption, MB_ICONEXCLAMATION);
        return nullptr;
    }
    const QString partPath = DocumentPartPath(file.path);
    const QString name = partPath + u',' + key;

    CQuorinDoc probe;
    probe.m_PartFilePath = partPath;
    probe.m_CurrentChar = key;
    if (!probe.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + partPath + ";FIL=RedISAM;")) {
        AfxMessageBox("Error Doing Open on " + partPath, MB_ICONSTOP);
        return nullptr;
    }
    if (!probe.IsPartFile())
        return nullptr;
    if (!probe.ReadCharDescTable(true)) {
        AfxMessageBox("An Error occurred trying to read\na Characteristic Description Table.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    probe.ReadPartDescTable();
    probe.ClosePartDatabase();

    QString startup = probe.m_StartupViewType;
    QString letter = startup.left(1);
    m_NewViewWord = letter;
    if (!m_NextChartType.isEmpty()) {
        if (probe.m_AttributeFlag == 1 && (m_NextChartType == "X" || m_NextChartType == "R" || m_NextChartType == "H"))
            m_NextChartType = "P";
        startup = letter = m_NextChartType;
        m_NewViewWord = letter;
        if (CQuorinDoc* open = FindOpenDocument(frame, children, partPath, key)) {
            platform::PumpMessages(0, true);
            const ViewOfLetter view = ViewForLetter(letter);
            frame->OpenViewWindow(view.kind == CMultiDocTemplate::Kind::Chart ? m_pChartTemplate : m_pEntryTemplate,
                                  view.kind, view.word, true);
            return open;
        }
    }

    CQuorinDoc* doc = nullptr;
    if (ViewForLetter(letter).kind == CMultiDocTemplate::Kind::Chart) {
        doc = frame->OpenDocumentWithTemplate(m_pChartTemplate, name);
        LetTheChartPaint(*frame);
        // An exit confirmed while the chart painted has closed its window.
        if (m_Exiting)
            return nullptr;
        if (doc && startup.indexOf(",SG", 1) > 0)
            frame->OpenViewWindow(m_pEntryTemplate, CMultiDocTemplate::Kind::Entry, "ENTER", true);
    } else {
        doc = frame->OpenDocumentWithTemplate(m_pEntryTemplate, name);
    }
    // The start message belongs to a characteristic that actually opened.
    if (doc)
        ShowStartMessage(probe);
    return doc;
}

// The open document of the Part file `path` (the same file, as SamePartFile
// tells) and `key` (SameCharacteristic), searched
// from the active window down the z-order; its window is activated.
CQuorinDoc* CQuorinApp::FindOpenDocument(CInitFrame* frame, int children, const QString& path, const QString& key)
{
    for (CmyMDIChildWnd* child : frame->ChildrenFromActive().mid(0, children)) {
        CQuorinDoc* doc = CInitFrame::DocumentOf(child);
        if (doc && SameName(doc->m_CurrentChar, key) && SamePartFile(doc->m_PartFilePath, path)) {
            frame->MdiArea()->setActiveSubWindow(child);
            return doc;
        }
    }
    return nullptr;
}

bool CQuorinApp::AddToRecentFileList(const QString& name)
{
    if (!name.startsWith("Part #:") && !name.contains(',')) {
        AfxMessageBox("Error: Illegal Name occurred.  Not adding name to file list.", MB_ICONSTOP);
        return false;
    }
    m_RecentFiles.Add(name);
    return true;
}
