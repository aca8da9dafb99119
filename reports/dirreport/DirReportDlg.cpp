#include "reports/dirreport/DirReportDlg.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"

#include <QAbstractButton>
#include <QDir>

void CDirReportDlg::OnCancel()
{
    m_CancelRequested = 1;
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

QString CDirReportDlg::ChooseReportFolder(const QString& title)
{
    platform::FrameServices* frame = platform::Frame();
    QString folder = frame ? frame->BrowseForFolder(title) : QString();
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

QStringList ListPartFiles(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({"*.MDB"});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}
