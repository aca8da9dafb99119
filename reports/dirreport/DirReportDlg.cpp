/*
 * Holds what a directory report dialog shares with its report: the cancel protocol, access to
 * controls by id, the choice of folder, and the listing and opening of Part files. m_Busy and
 * m_CancelRequested link Cancel to the run, which has to look at the request itself and finish
 * with EndAfterRun.
 */
#include "reports/dirreport/DirReportDlg.h"

#include "document/QuorinDoc.h"
#include "platform/os/FolderFiles.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>

void CDirReportDlg::OnCancel()
{
    m_CancelRequested = 1;
    // During a run the dialog stays open and only the request is kept.
    if (!m_Busy)
        done(platform::kIdCancel);
}

void CDirReportDlg::ConnectCancel()
{
    if (auto* cancel = platform::Control<QAbstractButton>(this, platform::kIdCancel))
        connect(cancel, &QAbstractButton::clicked, this, &CDirReportDlg::OnCancel);
}

void CDirReportDlg::EndAfterRun()
{
    m_Busy = 0;
    done(platform::kIdCancel);
}

void CDirReportDlg::SetText(int id, const QString& text)
{
    platform::Control<QLabel>(this, id)->setText(text);
}

void CDirReportDlg::Enable(int id, bool enable)
{
    platform::FindControl(this, id)->setEnabled(enable);
}

QString CDirReportDlg::ChooseReportFolder(const QString& title)
{
    platform::FrameServices* frame = platform::Frame();
    QString folder = frame ? frame->BrowseForFolder(title) : QString();
    // Callers append the file name directly, so "/srv/parts" must become "/srv/parts/". An empty
    // result means no folder was chosen.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

QStringList ListPartFiles(const QString& folder)
{
    QStringList names = platform::FileNamesIn(folder);
    names.removeIf([](const QString& name) { return !name.endsWith(".MDB", Qt::CaseInsensitive); });
    std::ranges::sort(names, [](const QString& a, const QString& b) {
        // Names that differ only in case are ordered by an exact comparison, which gives the same
        // sequence at each listing although the sort is not stable.
        const int blind = a.compare(b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
    return names;
}

bool OpenReportPartFile(CQuorinDoc& doc, const QString& path)
{
    if (!doc.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + path + ";FIL=RedISAM;"))
        return false;
    // Errors are silenced for this one query, so a database without the description table is
    // passed over without a box.
    doc.m_SuppressDaoError = true;
    if (!doc.OpenDocRecordset("SELECT * FROM [_QDZ1_Part Description]")) {
        doc.ClosePartDatabase();
        return false;
    }
    // The switch stays set after a success: cleared, so that a later
    // database error of this file is shown (and can cancel the report).
    doc.m_SuppressDaoError = false;
    doc.m_PartFilePath = path;
    doc.ReadPartDescTable();
    return true;
}

std::pair<QString, QString> SplitListedName(const QString& listed)
{
    const qsizetype at = listed.indexOf(" ---- ");
    if (at <= 0)
        return {listed, "Dept ERROR"};
    // The separator has six characters: "Bore ---- Mill" is found at 4 and splits into "Bore" and
    // "Mill".
    return {listed.left(at), listed.mid(at + 6)};
}
