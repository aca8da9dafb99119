// Start-up: from the application object's construction to a running main
// window. Returns false when the program is to end: after its message, or
// once the user has confirmed an exit (m_Exiting).
#include "shell/QuorinApp.h"

#include "document/DocumentName.h"
#include "document/GlobalFile.h"
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "document/maintenance/MaintenancePassword.h"
#include "document/station/StationFiles.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/db/EngineVersion.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/sound/Sound.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"
#include "setup/prefs/DataFolder.h"
#include "setup/station/AppScopeTab.h"
#include "shell/Initfrm.h"
#include "shell/ShellCommands.h"
#include "shell/Startup.h"
#include "shell/UserLevels.h"
#include "shell/partfile/PartFileSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <sys/stat.h>

using namespace platform;
namespace kw = options::keywords;

namespace {

QString InFolder(const QString& folder, const QString& name)
{
    return QString::fromStdString(ResolvePath((folder + "/" + name).toStdString()));
}

// The documents start-up opens join the recent-file list at once; the list
// is stored at the first turn of the event loop, after start-up.
class RecentFilesHeldForStartup {
public:
    explicit RecentFilesHeldForStartup(RecentFileList& list) : m_List(list) { m_List.HoldSaves(); }
    ~RecentFilesHeldForStartup() { QTimer::singleShot(0, &m_List, &RecentFileList::ReleaseSaves); }
    RecentFilesHeldForStartup(const RecentFilesHeldForStartup&) = delete;
    RecentFilesHeldForStartup& operator=(const RecentFilesHeldForStartup&) = delete;

private:
    RecentFileList& m_List;
};

} // namespace

void CQuorinApp::DebugBox(const QString& text) const
{
    if (m_DebugFlags[0])
        AfxMessageBox(text, MB_OK);
}

bool CQuorinApp::InitInstance()
{
    const RecentFilesHeldForStartup recentFiles(m_RecentFiles);
    CQuorinDoc doc;
    m_StartupDone = false;
    std::fill(std::begin(m_DebugFlags), std::end(m_DebugFlags), 0);
    m_KillFocusCount = 0;
    m_KeepPartFilePath = false;

    const startup::CommandLine line = startup::ParseCommandLine(m_lpCmdLine);
    if (line.debugInit)
        m_DebugFlags[0] = 1;
    if (line.debugAll)
        std::fill(m_DebugFlags, m_DebugFlags + 8, 1);
    if (line.debugDaoPath)
        m_DebugFlags[8] = 1;
    DebugBox("Debug Quorin 1");

    m_ChildCreateCount = 0;
    m_AutoTileSize = 2;
    m_AutoTileOn = true;
    m_MedianMode = false;
    m_HighlightedSubgroup = 0;
    m_pLinkedChart = nullptr;
    m_CommSuspended = false;
    m_CommManager.SetGageDelivery(m_pGageDelivery.get());

    m_hFixedFont = QFont("Courier New");
    m_hFixedFont.setPixelSize(14);
    m_hFixedFont.setBold(true);
    m_hFixedFont.setStyleHint(QFont::TypeWriter);
    m_hFixedFont.setFixedPitch(true);
    DebugBox("Debug Quorin 2");

    CreateTemplates();
    DebugBox("Debug Quorin 4");

    m_WorkingFolder = QDir::currentPath();
    // The sounds stay the working folder's when opening a Part file moves
    // the current folder.
    platform::SetSoundFolder(m_WorkingFolder);
    auto* frame = new CInitFrame;
    frame->OnCreate();
    m_pMainWnd = frame;
    ConnectPartFileDialog(frame);
    DebugBox("Debug Quorin 6");

    m_DaoVersion = QString::fromStdString(platform::db::EngineVersion());
    DebugBox("Debug Quorin 11: Dao Version: " + m_DaoVersion);

    if (!ReadGlobalDatabase(doc))
        return false;

    m_UserLevel = "1";
    const options::OptionText options(m_SpecialOptions.toStdString());
    DebugBox("Debug Quorin 15");
    if (m_FullScreen)
        frame->showMaximized();
    else
        frame->show();
    // The quick tour's size is the window's outer size, frame included.
    if (options.Has(kw::kQuickTour))
        frame->resize(QSize(720, 500) - (frame->frameGeometry().size() - frame->size()));
    DebugBox("Debug Quorin 16");

    frame->activateWindow();
    m_StartupDone = true;
    DebugBox("Debug Quorin 17");

    m_ProgramFolder = QCoreApplication::applicationDirPath();
    const QString master = InFolder(m_WorkingFolder, options.Has(kw::kAccessVer2000) ? "MR$$2000.QDZ" : "MR$$97.QDZ");
    if (QFile::exists(master))
        DebugBox("Debug Quorin 18. Master$$ version is: " + QFileInfo(master).lastModified().toString("HH:mm"));

    ApplyFolderOption(*this);
    LogStationOn(doc);
    m_MedianMode = options.Has(kw::kMedian);
    std::fill(std::begin(m_NextChildRect), std::end(m_NextChildRect), 0);
    m_NextChartType.clear();
    // Documents opened from the command line load their dates in this order.
    TakeDateOrder();
    ApplyCommandLine(line);
    if (m_Exiting)
        return false;

    m_LayoutToOpen = QString::fromStdString(options.Text(kw::kLayout).value_or(std::string()));
    if (!m_LayoutToOpen.isEmpty()) {
        OpenStartupLayout();
        m_LayoutToOpen.clear();
        if (m_Exiting)
            return false;
    }
    m_DirReportRunning = false;
    m_TextSize = 0;
    GlideToInitialPosition();
    return !m_Exiting;
}

void CQuorinApp::CreateTemplates()
{
    using Kind = CMultiDocTemplate::Kind;
    m_Templates.clear();
    for (auto [kind, resource] : {std::pair{Kind::Entry, 129}, {Kind::Chart, 129}, {Kind::Chart, 3},
                                  {Kind::Chart, 129}, {Kind::Overview, 3}})
        m_Templates.push_back(std::make_unique<CMultiDocTemplate>(kind, resource));
    m_pEntryTemplate = m_Templates[0].get();
    m_pChartTemplate = m_Templates[1].get();
    m_pChartTemplate3 = m_Templates[2].get();
    m_pDududTemplate = m_Templates[4].get();
}

// The Part-file dialog keeps its path in the main frame and lists the
// characteristics of a file through a temporary document.
void CQuorinApp::ConnectPartFileDialog(CInitFrame* frame)
{
    PartFileDialogServices services;
    services.partFilePath = &frame->m_PartFilePath;
    services.keepPartFilePath = &m_KeepPartFilePath;
    services.listCharacteristics = [](const QString& chosen) {
        CharacteristicListing listing;
        const PartFileLookup file = FindPartFile(chosen);
        if (file.status == PartFileLookup::Status::Several)
            return listing;
        const QString& path = file.path;
        CQuorinDoc doc;
        doc.m_PartFilePath = path;
        if (doc.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + path + ";FIL=RedISAM;") && doc.ListCharTables()) {
            listing.status = CharacteristicListing::Status::Listed;
            listing.names = doc.m_CharTableNames.mid(0, doc.m_NumCharTables);
            return listing;
        }
        if (partfile::IsNoDatabase(path))
            listing.status = CharacteristicListing::Status::NotADatabase;
        return listing;
    };
    static_assert(CPartFileDialog::kDeletePartFileFunction == shell::kDeletePartFileFunction);
    services.checkFunctionAllowed = [this](int function) {
        bool allowed = false;
        CheckFunctionAllowed(function, &allowed);
        return allowed;
    };
    SetPartFileDialogServices(services);
}

namespace {

// Another user who may write the working folder or the global database can
// replace what the program keeps there (in a sticky folder: make the files
// it has not made yet). Said in the status bar, so that an unattended start
// goes on, and once per folder of this user, remembered in the settings.
void TellOthersMayWrite(const QStringList& paths)
{
    for (const QString& shared : paths) {
        const std::string resolved = platform::ResolvePath(shared.toStdString());
        if (!platform::OthersMayWrite(resolved))
            continue;
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Quorin", "Quorin");
        const QString key = "Told Others May Write/" + QString::fromLatin1(shared.toUtf8().toHex());
        if (settings.value(key).toBool())
            return;
        settings.setValue(key, true);
        struct stat st {};
        const bool sticky = ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
        const QString app = kAppName;
        platform::SetStatusText(sticky ? "Warning. Other users may make files in '" + shared + "' before " + app
                                             + " does."
                                       : "Warning. Other users may replace the files " + app + " keeps in '"
                                             + shared + "'.");
        return;
    }
}

} // namespace

// GLOBAL$$.QDZ, then SCOPETAB.TXT, then the passwords; any failure ends the program.
bool CQuorinApp::ReadGlobalDatabase(CQuorinDoc& doc)
{
    const QString global = InFolder(m_WorkingFolder, "GLOBAL$$.QDZ");
    if (!QFile::exists(global)) {
        globaldb::ReportSystemFileError("GLOBAL$$.QDZ");
        return false;
    }
    TellOthersMayWrite({m_WorkingFolder, global});
    // Read-only is the file's own mark (no write permission for its owner),
    // whoever runs the program.
    if (!(QFile::permissions(global) & QFile::WriteOwner)) {
        MessageBox("Warning. The Global$$.qdz file is Read-Only.\n\n  Attempting to correct ...", kAppName, MB_ICONSTOP);
        platform::ChangeFileMode(platform::ResolvePath(global.toStdString()),
                                 [](mode_t mode) { return mode_t(mode | S_IWUSR); });
    }
    if (!doc.ReadGlobalPreferences()) {
        AfxMessageBox("Error doing ReadGlobalPreferences.", MB_ICONSTOP);
        return false;
    }
    if (!LoadScopeTab(*this))
        return false;
    if (!doc.ReadGlobalPasswords()) {
        AfxMessageBox("Error doing ReadGlobalPasswords.", MB_ICONSTOP);
        return false;
    }
    // A file that cannot take its secret only has no maintenance password.
    maintenance::EnsureSecret(global);
    return true;
}

void CQuorinApp::LogStationOn(CQuorinDoc& doc)
{
    m_StartTime = "NEVER";
    if (m_KenoviewMode != "ENABLED" && m_KenoviewMode != "MANAGER")
        return;
    LocalTime now = Clock::Instance().Now();
    m_StartTime = QString::fromStdString(FormatText("%02d/%02d/%04d %02d:%02d:%02d", now.month, now.day,
                                                    now.year, now.hour, now.minute, now.second));
    doc.UpdateKenoviewLOG(m_KenoviewMode == "ENABLED" ? "Running" : "Manager");
    ClearStationFile(StationOf(*this));
}

void CQuorinApp::ApplyCommandLine(const startup::CommandLine& line)
{
    // The folder first: a relative /FILE= opens from it.
    if (line.hasFolder && !QDir::setCurrent(QString::fromStdString(ResolvePath(line.folder.toStdString()))))
        MessageBox(QStringLiteral("WARNING. /FOLDER=%1 could not be found.").arg(line.folder),
                   "Error: Invalid command line parameter", MB_ICONEXCLAMATION);
    if (line.hasFile) {
        if (line.fileValid)
            OpenDocumentFile(line.documentName);
        else
            MessageBox(QStringLiteral("You have used an invalid command line parameter:\n\nThe parameter specified was: %1\n\n"
                                      "You must specify the PartFile name, Characteristic, and Dept/Process, all \n\n"
                                      "separated with semi-colons, including a semi-colon at the end.\n\n"
                                      "For example:  C:\\spcdata\\PN101;Diameter;Stamping;")
                           .arg(m_lpCmdLine.toUpper()),
                       "Error: Invalid command line parameter", MB_ICONEXCLAMATION);
    }
}

void CQuorinApp::TakeDateOrder()
{
    m_DateStyle = startup::DateStyleOf(QLocale::system());
    m_DateFormat = startup::DateFormatOf(m_DateStyle);
    DebugBox(QString::fromStdString(FormatText("Debug Quorin 19. DateStyle Info: \n\nRetCode=%d, Value=%d, Format=%s", 2,
                                               m_DateStyle, m_DateFormat.toStdString().c_str())));
}

// The main window moves to the rectangle of InitialPosition.txt: sized
// where it stands, glided there in 30 steps, then set exactly.
void CQuorinApp::GlideToInitialPosition()
{
    QStringList lines;
    QRect target;
    int status = 0;
    // A file of more than four lines counts as damaged, not as its first four.
    if (m_FullScreen || !GP_Text_Read(InFolder(m_WorkingFolder, "InitialPosition.txt"), 4, true, lines, &status)
        || status != 0 || !startup::ReadInitialPosition(lines, &target))
        return;
    QWidget* window = m_pMainWnd;
    // A size no screen holds (a file from a larger desktop, or edited) is
    // cut to the screen's; a window no screen would show comes onto its own.
    if (const QScreen* screen = window->screen()) {
        target.setSize(target.size().boundedTo(screen->virtualSize()));
        QList<QRect> screens{screen->availableGeometry()};
        for (const QScreen* other : QGuiApplication::screens())
            screens << other->availableGeometry();
        target = startup::PlaceOnScreen(target, screens);
    }
    const QPoint start = window->frameGeometry().topLeft();
    // The stored size is the outer size, frame included.
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(target.size() - frame);
    platform::PumpMessages(200, true);
    if (m_Exiting)
        return;
    const int dx = (target.left() - start.x()) / 30;
    const int dy = (target.top() - start.y()) / 30;
    for (int i = 0; i < 30; ++i) {
        window->move(start.x() + i * dx, start.y() + i * dy);
        platform::PumpMessages(10, true);
        if (m_Exiting)
            return;
    }
    window->move(target.topLeft());
    window->resize(target.size() - frame);
}

// The layout named by LAYOUT= opens through the frame's Open Layout command,
// which reads m_LayoutToOpen.
void CQuorinApp::OpenStartupLayout()
{
    if (auto* frame = qobject_cast<CInitFrame*>(m_pMainWnd))
        frame->Commands().Trigger(32836);
}
