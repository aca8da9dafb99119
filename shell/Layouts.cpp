// The Layouts menu: a layout file (.LA2) holds one line per child window, from
// the active one down the z-order, of 20 fields joined by ", " and ended by
// CR LF: the Part file, characteristic and view of the window and where it
// lies. A folder, file or characteristic holding a comma or edged by blanks
// is written in double quotes right after the comma before it, the form the
// shared field splitter keeps whole; files written without quotes read as
// before.
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/FileErrorReport.h"
#include "platform/ui/Prompt.h"
#include "reports/dosfiles/FieldFile.h"
#include "reports/dosfiles/FieldFilePrompt.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "shell/ShellCommands.h"
#include "shell/UserLevels.h"

#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QOperatingSystemVersion>

#include <cerrno>
#include <limits>

namespace {

constexpr int kLayoutFunction = 10;
constexpr int kLayoutFields = 20;
const QString kLayoutNotFoundCaption = QStringLiteral("The file was not found");

bool Allowed(int function)
{
    bool allowed = true;
    if (QuorinApp())
        CheckFunctionAllowed(function, &allowed);
    return allowed;
}

// The layout file dialog shared by the three commands: the chosen path, or
// an empty text when the user cancelled or chose nothing.
QString ChooseLayout(QWidget* parent, const QString& title, const QString& okText)
{
    unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (QOperatingSystemVersion::current().majorVersion() >= 4)
        flags |= OFN_EXPLORER;
    // No default extension: the commands add ".LA2" themselves.
    CPartFileDialog dialog(true, QString(), QString(), flags, QStringLiteral("Vantrel Layout Files (*.la2)|*.la2||"),
                           parent);
    dialog.setWindowTitle(title);
    dialog.m_OkText = okText;
    if (dialog.DoModal() != platform::IDOK)
        return {};
    const QString path = dialog.GetPathName();
    return QFileInfo(path).fileName() == QLatin1String("*.la2") ? QString() : path;
}

QString WithLayoutExtension(const QString& path)
{
    return path.toUpper().endsWith(QLatin1String(".LA2")) ? path : path + ".LA2";
}

bool LayoutMissing(const QString& path)
{
    if (platform::PathExists(path.toStdString()))
        return false;
    platform::MessageBox(
        QStringLiteral("Sorry, unable to find the Layout File '%1'.\n\nPlease choose a different Layout.").arg(path),
        kLayoutNotFoundCaption, platform::MB_ICONEXCLAMATION);
    return true;
}

// The file a save writes: the name exactly as given, in its folder found
// whatever the folder's letter case.
QString WritePath(const QString& path)
{
    return QString::fromStdString(platform::WritePath(path.toStdString()));
}

// Folder and file joined with "/"; a folder that already ends with a
// separator ("/", or "\\" as older stations stored it) gets none.
QString InLayoutFolder(const QString& folder, const QString& name)
{
    return folder.endsWith('/') || folder.endsWith('\\') ? folder + name : folder + "/" + name;
}

// The fields joined by ", ", empty ones too; a field that holds a comma or
// is edged by blanks goes in quotes (FieldText) that follow its comma
// directly, so that the splitter reads it back whole.
QString JoinLayoutFields(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString field = FieldText(fields[i]);
        if (i > 0)
            line += field != fields[i] ? QStringLiteral(",") : QStringLiteral(", ");
        line += field;
    }
    return line;
}

// Fields 1-20 of one child window.
QStringList LayoutLine(CmyMDIChildWnd* child)
{
    QStringList fields;
    const CQuorinDoc* doc = CInitFrame::DocumentOf(child);
    fields << (doc ? doc->m_Folder : QString()) << (doc ? doc->m_FileName : QString())
           << (doc ? doc->m_CurrentChar : QString());
    QString style;
    if (child->ViewKind() == ChildViewKind::Entry)
        style = QStringLiteral("E");
    else if (const auto* chart = dynamic_cast<const CChartViewBase*>(child->widget()))
        style = chart->m_ChartType.left(1);
    fields << style;
    const QRect rect = child->geometry();
    fields << QString::number(std::max(0, rect.left())) << QString::number(std::max(0, rect.top()))
           << QString::number(rect.width()) << QString::number(rect.height())
           << (child->isMinimized() ? QStringLiteral("M") : QStringLiteral("N"));
    const WindowPlacement p = child->GetWindowPlacement();
    const QRect& n = p.normalPosition;
    for (int value : {p.length, p.flags, p.showCmd, p.minPosition.x(), p.minPosition.y(), p.maxPosition.x(),
                      p.maxPosition.y(), n.top(), n.top() + n.height(), n.left(), n.left() + n.width()})
        fields << QString::number(value);
    return fields;
}

} // namespace

void CInitFrame::OnLayoutSave()
{
    if (!Allowed(kLayoutFunction))
        return;
    const int n = CountChildWindows();
    if (n <= 0) {
        platform::AfxMessageBox(QStringLiteral("ERROR: No windows were found on the screen."));
        return;
    }
    QString path;
    for (;;) {
        m_LayoutPath = ChooseLayout(this, QStringLiteral("Enter the Name for this New LAYOUT"), QStringLiteral("Save"));
        if (m_LayoutPath.isEmpty())
            return;
        path = m_LayoutPath;
        if (path.contains(',')) {
            platform::AfxMessageBox("Error:  Your file name: '" + path + "' \n\nmay NOT contain COMMAs.\n\n"
                                    + "\t     Please enter another name.");
            continue;
        }
        path = WithLayoutExtension(path);
        if (QFileInfo::exists(WritePath(path))
            && platform::AfxMessageBox("Warning:  The file '" + path + "' already exists.\n\n"
                                           + "\t     Do you wish to overwrite it?",
                                       platform::MB_YESNO)
                   != platform::IDYES)
            continue;
        break;
    }

    // Other stations may be reading the file: it is replaced whole, never
    // seen half written, and a failed write leaves the old one as it was.
    QByteArray bytes;
    for (CmyMDIChildWnd* child : ChildrenFromActive())
        bytes += (JoinLayoutFields(LayoutLine(child)) + "\r\n").toLocal8Bit();
    const QString target = WritePath(path);
    int error = 0;
    const FileReplacement replaced = ReplaceFileContent(target, bytes, &error);
    if (replaced == FileReplacement::Replaced)
        return;
    // The cause's words follow, as in every box of a failed file.
    const FileFailure failure = FileFailureOf(error, target);
    const QString text = replaced == FileReplacement::NotOpened
                             ? QStringLiteral("The file could not be created, error code #%1.")
                             : QStringLiteral("Error number %1 occurred trying to write the file out.");
    platform::AfxMessageBox(text.arg(failure.cause) + "\n\n " + failure.words);
}

void CInitFrame::OnLayoutOpen()
{
    CQuorinApp* app = QuorinApp();
    if (!app)
        return;
    QString path = app->m_LayoutToOpen;
    if (path.isEmpty()) {
        path = ChooseLayout(this, QStringLiteral("Choose the LAYOUT you wish to open"), QStringLiteral("Open"));
        if (path.isEmpty())
            return;
        if (path.toUpper().endsWith(QLatin1String(".TXT"))) {
            OpenTextFile(path);
            return;
        }
        path = WithLayoutExtension(path);
        if (LayoutMissing(path))
            return;
    }
    // Only a layout that opened sets the open windows aside. A layout is
    // read to its end, within a bound far above any layout the program
    // saves; the field reader's box tells why one could not be opened.
    QString text;
    bool cut = false;
    CFieldFile file(PromptMessages());
    const bool opened = file.OpenWithMessage(path.toStdString());
    file.Close();
    if (!opened || !ReadTextUpToBound(path, true, text, cut)) {
        platform::AfxMessageBox("Error opening Layout File: " + path);
        return;
    }
    const QString upper = path.toUpper();
    if (!MayCloseChildren(WindowsOfLayout(upper)))
        return;
    SetAsideOpenWindows(upper);
    const int entries = ReadLayoutEntries(text, upper);
    if (app->m_Exiting)
        return;
    if (cut)
        platform::AfxMessageBox(QStringLiteral("The Layout File: %1\n\nis longer than %2 bytes: the windows of its "
                                               "lines beyond them were not opened.")
                                    .arg(path, QLocale(QLocale::English).toString(qulonglong(kMaxTextBytes))));
    if (entries == 0)
        platform::AfxMessageBox(
            QStringLiteral("No valid entries were found in this Layout.\n\nOnLayoutOpen: %1").arg(path));
}

// The windows an earlier opening of the layout `upperPath` made.
QList<CmyMDIChildWnd*> CInitFrame::WindowsOfLayout(const QString& upperPath) const
{
    QList<CmyMDIChildWnd*> windows;
    for (CmyMDIChildWnd* child : ChildrenFromActive())
        if (const CQuorinDoc* doc = DocumentOf(child); doc && !doc->m_LayoutName.isEmpty() && doc->m_LayoutName == upperPath)
            windows << child;
    return windows;
}

// Windows an earlier opening of this same layout made are closed; every
// other window is minimized out of the way.
void CInitFrame::SetAsideOpenWindows(const QString& upperPath)
{
    const QList<CmyMDIChildWnd*> children = ChildrenFromActive();
    const QList<CmyMDIChildWnd*> doomed = WindowsOfLayout(upperPath);
    for (CmyMDIChildWnd* child : children) {
        if (doomed.contains(child)) {
            DestroyChild(child);
        } else {
            WindowPlacement placement = child->GetWindowPlacement();
            placement.flags = 0;
            placement.showCmd = SW_SHOWMINIMIZED;
            child->SetWindowPlacement(placement);
        }
        platform::PumpMessages(660, true);
    }
}

// Each line ends at CR (a last line without one is not used); LF is skipped.
int CInitFrame::ReadLayoutEntries(const QString& text, const QString& upperPath)
{
    CQuorinApp* app = QuorinApp();
    int entries = 0;
    qsizetype start = 0;
    // An exit confirmed while a window opened ends the reading.
    for (qsizetype end; !app->m_Exiting && (end = text.indexOf(u'\r', start)) >= 0; start = end + 1) {
        const QString line = text.mid(start, end - start).remove(u'\n');
        if (OpenLayoutEntry(*app, SplitFields(line, std::numeric_limits<int>::max()), upperPath))
            ++entries;
    }
    return entries;
}

bool CInitFrame::OpenLayoutEntry(CQuorinApp& app, QStringList fields, const QString& upperPath)
{
    const int found = std::max(1, int(fields.size()));
    while (fields.size() < kLayoutFields)
        fields << QString();
    fields[3] = fields[3].toUpper();
    fields[8] = fields[8].toUpper();
    if (found != kLayoutFields)
        platform::AfxMessageBox(QStringLiteral(" Warning. %1 Layout parameters were found. Expected 20.\n\n Folder: "
                                               "%2\n File: %3\n Char ---- Dept: %4\n Style: %5")
                                    .arg(found)
                                    .arg(fields[0], fields[1], fields[2], fields[3]));
    // The stations overview has no Part file, characteristic or style; any
    // other line without a folder is no entry.
    if (fields[0].isEmpty())
        return fields[1].isEmpty() && fields[2].isEmpty() && fields[3].isEmpty() && OpenLayoutOverview(fields);
    m_PartFilePath = InLayoutFolder(fields[0], fields[1]);
    m_LayoutCharacteristic = fields[2];
    for (int i = 0; i < 4; ++i)
        app.m_NextChildRect[i] = fields[4 + i].toInt();
    app.m_NextChartType = fields[3];
    app.m_NextChildIconic = fields[8];
    for (int i = 0; i < 11; ++i)
        app.m_NextChildPlacement[i] = fields[9 + i];
    app.m_OpeningLayout = upperPath;
    app.OpenDocumentFile(m_PartFilePath + "," + m_LayoutCharacteristic);
    app.m_NextChildRect[3] = -1;
    app.m_NextChartType.clear();
    app.m_OpeningLayout.clear();
    return true;
}

// The overview comes back as View All Stations brings it, placed where the
// line says.
bool CInitFrame::OpenLayoutOverview(const QStringList& fields)
{
    OnViewAllStations();
    CmyMDIChildWnd* child = ActiveChild();
    if (!child || child->ViewKind() != ChildViewKind::Overview)
        return false;
    const QRect rect(fields[4].toInt(), fields[5].toInt(), fields[6].toInt(), fields[7].toInt());
    if (rect.left() >= 0 && rect.top() >= 0 && rect.width() > 10 && rect.height() > 10)
        child->setGeometry(rect);
    if (fields[8] == QLatin1String("M")) {
        QString placement[11];
        std::copy(fields.begin() + 9, fields.begin() + 20, placement);
        child->SetWindowPlacement(platform::PlacementFromLayout(placement));
    }
    return true;
}

// A text file chosen in the open dialog opens in the desktop's program for
// it.
void CInitFrame::OpenTextFile(const QString& path)
{
    if (!Allowed(shell::kOpenLayoutTextFunction))
        return;
    if (!platform::OpenWithDefaultProgram(path))
        platform::AfxMessageBox(QStringLiteral("Error Launching NOTEPAD \n  Program: %1 \n  File: %2 \n  Error #: %3")
                                    .arg(QString::fromLatin1(platform::kDesktopOpener), path)
                                    .arg(ENOENT));
}

void CInitFrame::OnLayoutDelete()
{
    if (!Allowed(kLayoutFunction))
        return;
    QString path = ChooseLayout(this, QStringLiteral("Choose the LAYOUT you wish to delete"), QStringLiteral("Delete"));
    if (path.isEmpty())
        return;
    path = WithLayoutExtension(path);
    if (LayoutMissing(path))
        return;
    if (platform::MessageBox("The Layout '" + path + "' will be deleted.  Are you sure?",
                             QStringLiteral("Please confirm..."), platform::MB_YESNO)
        != platform::IDYES)
        return;
    platform::DeleteFileReporting(path);
}

void CInitFrame::OnLayoutKey(const QString& nn)
{
    CQuorinApp* app = QuorinApp();
    if (!app || !options::OptionText(app->m_SpecialOptions.toStdString()).Has(options::keywords::kLayoutKeys))
        return;
    app->m_LayoutToOpen = InLayoutFolder(app->m_DataFolder, "KEY_" + app->m_NodeId + "_" + nn + ".LA2");
    OnLayoutOpen();
    app->m_LayoutToOpen.clear();
}

void CInitFrame::RegisterLayoutCommands()
{
    m_Commands.SetHandler(32836, [this] { OnLayoutOpen(); });
    m_Commands.SetHandler(32838, [this] { OnLayoutSave(); });
    m_Commands.SetHandler(32840, [this] { OnLayoutDelete(); });
    for (int key = 1; key <= 8; ++key)
        m_Commands.SetHandler(3 + key, [this, key] { OnLayoutKey(QStringLiteral("%1").arg(key, 2, 10, QChar('0'))); });
}
