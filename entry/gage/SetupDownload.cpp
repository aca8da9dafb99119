#include "entry/gage/SetupDownload.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "entry/gage/CommManagerDlg.h"
#include "platform/os/Clock.h"
#include "platform/os/FileCause.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"

#include <QByteArray>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

namespace kw = options::keywords;

constexpr std::string_view kSetupFileKey = "SETUPFILE=";
constexpr const char* kNoSetupFile = "no setup file!";
constexpr const char* kOpenCaption = "Opening the SETUP File...";
constexpr int kDefaultDelayMs = 2;
// The status request's blank is sent slowly, whatever the set pause.
constexpr int kStatusDelayMs = 100;
constexpr int kReplyTicks = 30;
constexpr int kDebugReplyTicks = 90;
// Run commands sent to take a gage out of RUN mode before giving up.
constexpr int kMaxRunCommands = 2;
constexpr int kSettleAfterFileMs = 250;

// The name after "SETUPFILE=", cut after its first "." and the three
// characters that follow it.
QString SetupFileName(const std::string& upperSpecialInst)
{
    const std::size_t at = upperSpecialInst.find(kSetupFileKey);
    const std::string rest = upperSpecialInst.substr(at + kSetupFileKey.size());
    const std::size_t dot = rest.find('.', 1);
    if (dot == std::string::npos)
        return kNoSetupFile;
    return QString::fromStdString(rest.substr(0, dot + 4));
}

// The whole number at the start of `text`, 0 without digits.
int LeadingDigits(std::string_view text)
{
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The Part file's folder, its last separator included.
QString PartFolder(const QString& partFilePath)
{
    const QString path = QString::fromStdString(NormalizeSeparators(partFilePath.toStdString()));
    return path.left(path.lastIndexOf('/') + 1);
}

// A set-up file is a short text; a larger file is no gage's set-up and is
// never read into memory.
constexpr qint64 kMaxSetupFileBytes = 15000;

struct SetupFile {
    // The file's own bytes, up to a zero byte if it holds one.
    QByteArray text;
    qsizetype length = 0;
};

// Tells why the set-up file at `resolved` could not be opened (`error`).
void ReportUnopened(const QString& path, const std::string& resolved, int error)
{
    struct stat status {};
    if (::lstat(resolved.c_str(), &status) != 0) {
        MessageBox(QString("Unable to find the file: '%1'").arg(path), kOpenCaption);
        return;
    }
    // Only a regular file has a size to read: a FIFO, device or folder has none.
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
        AfxMessageBox("Unable to determine file size of SETUP File.");
        return;
    }
    // A link in the Part file's folder, which others may write, is refused as
    // a file this station may not read.
    const FileCause cause = error == ELOOP ? FileCause::AccessDenied : FileCauseFromErrno(error, resolved);
    MessageBox(QString("The file '%1' could not be opened, error code #%2.").arg(path).arg(int(cause)),
               kOpenCaption);
}

// The whole file, or nothing after its box. Opened as a regular file at its
// own name only: never through a link, never waiting for a FIFO's writer.
std::optional<SetupFile> ReadSetupFile(const QString& path)
{
    const std::string resolved = ResolvePath(path.toStdString());
    int error = 0;
    const int fd = OpenRegularFile(resolved, error, Links::Refuse);
    if (fd < 0) {
        ReportUnopened(path, resolved, error);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        AfxMessageBox("Unable to determine file size of SETUP File.");
        return std::nullopt;
    }
    if (status.st_size > kMaxSetupFileBytes) {
        ::close(fd);
        MessageBox(QString("The SETUP File '%1' holds %2 bytes, more than the %3 a SETUP File may hold.\n\n"
                           "Nothing was sent.")
                       .arg(path)
                       .arg(qint64(status.st_size))
                       .arg(kMaxSetupFileBytes),
                   kOpenCaption);
        return std::nullopt;
    }
    const RegularFileRead read = ReadOpenedFile(fd, std::size_t(status.st_size));
    ::close(fd);
    if (read.error != 0 || read.bytes.size() < std::size_t(status.st_size)) {
        AfxMessageBox("Error, couldn't read the entire SETUP File");
        return std::nullopt;
    }
    QByteArray bytes = QByteArray::fromStdString(read.bytes);
    const qsizetype length = bytes.size();
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    return SetupFile{std::move(bytes), length};
}

class Download {
public:
    Download(CCommManagerDlg& manager, const CQuorinDoc& doc, int port)
        : m_Manager(manager), m_Doc(doc), m_Port(port),
          m_Options(SharedState().m_SpecialOptions.toStdString())
    {
        if (const std::optional<std::string> delay = m_Options.Text(kw::kSetupFileDelay))
            m_Delay = LeadingDigits(*delay);
        m_Debug = m_Options.Has(kw::kLaserMikeDebug);
    }

    void Run()
    {
        const QString name = SetupFileName(options::UpperCased(m_Doc.m_SpecialInst.toStdString()));
        m_Path = PartFolder(m_Doc.m_PartFilePath) + name;
        const std::optional<SetupFile> file = ReadSetupFile(m_Path);
        if (!file)
            return;
        const bool laserMike = name.endsWith(".LMK");
        if (laserMike && !PrepareLaserMike())
            return;
        Debug(QString::asprintf("About to send %d bytes from File:\n\n%s \n\nto port %d.", int(file->length),
                                m_Path.toUtf8().constData(), m_Port));
        m_Manager.CommSendToDevice(m_Port, file->text, m_Delay);
        if (laserMike)
            RunLaserMike(file->text);
        m_Manager.CommFlushInput(m_Port);
    }

private:
    // Out of RUN mode and told the subgroup size; false when the download
    // is abandoned.
    bool PrepareLaserMike()
    {
        if (m_Options.Has(kw::kKeldorDownload)
            && MessageBox(" Do you want to Download a new LMK File (OK) \n\n or Skip (Cancel) this step?",
                          "LMK File download ...", MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            return false;
        for (int runCommands = 0;; ++runCommands) {
            const std::optional<QString> reply = AskRunStatus();
            if (!reply)
                return false;
            if (!reply->contains('R'))
                break;
            if (runCommands == kMaxRunCommands) {
                AfxMessageBox("ERROR! LaserMike won't exit the RUN mode.");
                return false;
            }
            Send("500\r");
        }
        const QString command = QString(m_Options.Has(kw::kLm192) ? "130+%1\r" : "170+%1\r").arg(m_Doc.m_SgSize);
        Send(command.toLatin1());
        Debug(QString("Subgroup Size Command has been sent: %1\n").arg(command));
        return true;
    }

    // The gage's reply to 'Get Run Status', or nothing after the box that
    // abandons the download.
    std::optional<QString> AskRunStatus()
    {
        m_Manager.CommSendToDevice(m_Port, " \r", kStatusDelayMs);
        m_Manager.CommFlushInput(m_Port);
        Send("600\r");
        m_Manager.m_PrivateReply.clear();
        m_Manager.m_PrivateMode = true;
        m_Manager.m_PrivatePort = m_Port;
        const int ticks = m_Manager.WaitPrivateInput(m_Debug ? kDebugReplyTicks : kReplyTicks);
        m_Manager.m_PrivateMode = false;
        if (ticks < 0) {
            AfxMessageBox(QString::asprintf("The LaserMike on comm port %d didn't  \n\nreply to the 'Get Run Status' "
                                            "request.\n\nFile download abandoned.",
                                            m_Port));
            return std::nullopt;
        }
        const QString reply = QString::fromStdU32String(m_Manager.m_PrivateReply);
        Debug(QString::asprintf(reply.contains('R') ? "LaserMike said it was in the RUN  Mode: \n'%s' \nTime = %f seconds.\n"
                                                     : "LaserMike said it was in the STOP Mode: \n'%s' \nTime = %f seconds.\n",
                                reply.toUtf8().constData(), ticks * 0.1));
        return reply;
    }

    // After the file: back into RUN mode unless the file says NORUN.
    void RunLaserMike(const QByteArray& text)
    {
        Clock::Instance().Pause(kSettleAfterFileMs);
        m_Manager.CommFlushInput(m_Port);
        if (text.toUpper().contains("NORUN")) {
            Debug("LaserMike left in STOP mode due to NORUN in lmk file.\n");
            return;
        }
        Send("\r500\r");
        Debug("RUN Command (500) was sent to the LaserMike.\n");
    }

    void Send(const QByteArray& text) { m_Manager.CommSendToDevice(m_Port, text, m_Delay); }

    void Debug(const QString& text) const
    {
        if (m_Debug)
            AfxMessageBox(text);
    }

    CCommManagerDlg& m_Manager;
    const CQuorinDoc& m_Doc;
    const int m_Port;
    const options::OptionText m_Options;
    QString m_Path;
    int m_Delay = kDefaultDelayMs;
    bool m_Debug = false;
};

} // namespace

void DownloadSetupFile(CCommManagerDlg& manager, const CQuorinDoc& doc, int port)
{
    // While the file goes out, what the gage echoes or answers waits in its
    // port, to be flushed at the end; only the status wait takes a reply.
    {
        const gage::BusyScope holdRecords(manager, true);
        Download(manager, doc, port).Run();
    }
    SetStatusText("For Help, press F1");
    // The other gages' readings that came meanwhile are taken now.
    manager.HandleWaitingInput(port);
}
