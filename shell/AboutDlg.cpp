/*
 * Builds the About box, paints its picture into an off-screen surface and answers its two buttons.
 * The constructor creates the surface before it loads the picture, and the first show queues the
 * painting. OnPaint draws through the surface, while paintEvent hands each paint request to that
 * same surface. Without a picture the dialog keeps its template size and showEvent queues no
 * painting.
 */
#include "shell/AboutDlg.h"

#include "platform/draw/Surface.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "shell/QuorinApp.h"
#include "shell/SplashPanel.h"
#include "shell/UserLevels.h"
#include "ui_dlg189.h"
#include "ui_dlg2001.h"

#include <QDir>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kIdVideoImprovements = 1173;
constexpr int kIdMoreInfo = 1287;

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // The form object can go at the end of the constructor: the dialog owns the controls, and
    // later code finds them by id.
    Ui::dlg2001 ui;
    ui.setupUi(this);
    platform::FindControl(this, kIdVideoImprovements)->hide();
    platform::ConnectStandardButtons(*this);
    connect(platform::Control<QAbstractButton>(this, kIdVideoImprovements), &QAbstractButton::clicked, this,
            &CAboutDlg::OnVideoImprovements);
    connect(platform::Control<QAbstractButton>(this, kIdMoreInfo), &QAbstractButton::clicked, this,
            &CAboutDlg::OnMoreInfo);
    m_Surface = std::make_unique<platform::Surface>(this, platform::kBlack);
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog()
{
    m_Bitmap = shell::LoadPanelForDisplay();
    if (m_Bitmap.isNull())
        return;
    setFixedSize(m_Bitmap.size());
    m_FirstPaint = true;
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer lets the show event finish first, so the drawing starts from the event loop
    // and not inside the handler.
    if (m_FirstPaint && !m_Bitmap.isNull())
        QTimer::singleShot(0, this, &CAboutDlg::OnPaint);
}

void CAboutDlg::paintEvent(QPaintEvent* event)
{
    m_Surface->Paint(event);
}

void CAboutDlg::OnPaint()
{
    shell::PaintSplashPanel(m_Surface->Dc(), m_Bitmap, &m_FirstPaint, shell::PanelMode::About, [this] { repaint(); });
    const CQuorinApp* app = QuorinApp();
    const QScreen* display = screen();
    // With no screen the width counts as 0, and with no application object the options are empty.
    if (shell::WantsVideoImprovements(shell::DisplayColourBits(), display ? display->size().width() : 0,
                                      app ? app->m_SpecialOptions : QString()))
        platform::FindControl(this, kIdVideoImprovements)->show();
}

void CAboutDlg::OnVideoImprovements()
{
    QDialog advice(this);
    Ui::dlg189 ui;
    ui.setupUi(&advice);
    platform::ConnectStandardButtons(advice);
    platform::RunModal(advice);
}

void CAboutDlg::OnMoreInfo()
{
    const CQuorinApp* app = QuorinApp();
    if (!app)
        return;
    QString text = "Additional System Information:";
    // The working folder was noted at start-up, whereas the current folder is read now and may
    // have moved since; it is cut to 100 characters.
    const QStringList lines = {
        "User Level: " + shell::UserLevelName(app->m_UserLevel),
        "DAO Version: " + app->m_DaoVersion,
        QString::asprintf("Screen Resolution: %d x %d (%d colors)", app->m_ScreenWidth, app->m_ScreenHeight,
                          app->m_ScreenColors),
        "Start-up Folder: " + app->m_ProgramFolder,
        "Working Folder: " + app->m_WorkingFolder,
        "Special Options: " + app->m_SpecialOptions.toUpper(),
        "Current Folder: " + QDir::currentPath().left(100),
    };
    for (const QString& line : lines)
        text += "\n\n" + line;
    platform::AfxMessageBox(text);
}

void CQuorinApp::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd);
    platform::RunModal(about);
}
