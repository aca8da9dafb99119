#include "shell/SplashWnd.h"

#include "platform/draw/PainterDC.h"
#include "platform/sound/Sound.h"
#include "shell/QuorinApp.h"
#include "shell/SplashPanel.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

namespace {
constexpr int kSplashTimerMs = 8000;
}

CSplashWnd::CSplashWnd()
{
    s_pSplashWnd = this;
    m_Timer.setInterval(kSplashTimerMs);
    connect(&m_Timer, &QTimer::timeout, this, &CSplashWnd::OnTimer);
}

CSplashWnd::~CSplashWnd()
{
    if (s_pSplashWnd == this)
        s_pSplashWnd = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable)
{
    s_Enabled = enable;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!s_Enabled || s_pSplashWnd)
        return;
    auto* splash = new CSplashWnd;
    if (!splash->Create(parent)) {
        delete splash;
        return;
    }
    // The wipe starts once the event loop turns and goes on from timer
    // ticks, so that it does not hold up the rest of start-up.
    QTimer::singleShot(0, splash, &CSplashWnd::OnPaint);
}

bool CSplashWnd::Create(QWidget* parent)
{
    setParent(parent, Qt::SplashScreen | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(shell::PanelSize());
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // No back buffer: each paint draws the picture as far as the wipe got,
    // on a black ground.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::black);
    setPalette(ground);
    setAutoFillBackground(true);
    m_FirstPaint = true;
    // The picture is drawn on a thread of its own while start-up goes on
    // (a QImage and its QPainter, text included, are safe off the GUI
    // thread); the wipe takes it once drawn. Where no thread can be started
    // the wipe draws it itself.
    m_Drawing = std::async(std::launch::async | std::launch::deferred, shell::LoadPanelBitmap,
                           shell::PanelBitmapId(shell::DisplayColourBits()));
    qApp->installEventFilter(this);
    show();
    m_Timer.start();
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    hide();
}

void CSplashWnd::OnTimer()
{
    const CQuorinApp* app = QuorinApp();
    if (app && !app->m_StartupDone) {
        platform::MessageBeep();
        return;
    }
    m_Timer.stop();
    QWidget* mainWindow = parentWidget();
    close();
    if (mainWindow)
        mainWindow->repaint();
}

void CSplashWnd::OnPaint()
{
    if (!m_FirstPaint) {
        update();
        return;
    }
    m_Wipe = std::make_unique<shell::PanelWipe>(size());
    WipeStep();
}

// The picture drawn beside start-up, taken when the wipe first shows some
// of it: the window opens black meanwhile. The display always has one of
// the two pictures, so nothing is reported from the paint.
const QImage& CSplashWnd::Picture()
{
    if (m_Drawing.valid())
        m_Bitmap = m_Drawing.get();
    return m_Bitmap;
}

// One step of the first paint's wipe; the pause before the next is a timer,
// not a wait, so start-up is not held up by the picture.
void CSplashWnd::WipeStep()
{
    if (!m_Wipe->Done()) {
        QTimer::singleShot(m_Wipe->Step([this] { repaint(); }), this, &CSplashWnd::WipeStep);
        return;
    }
    m_Wipe.reset();
    m_FirstPaint = false;
    repaint();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    if (m_FirstPaint && !m_Wipe)
        return;
    const QPoint reached = m_Wipe ? m_Wipe->Reached() : QPoint(width(), height());
    if (reached.x() <= 0 || reached.y() <= 0 || Picture().isNull())
        return;
    platform::WidgetDC dc(this, {});
    shell::DrawWipedPicture(dc, m_Bitmap, reached);
    if (!m_Wipe)
        shell::DrawVersionLine(dc, m_Bitmap.width());
}

void CSplashWnd::PreTranslateAppMessage(const QEvent* event)
{
    if (!s_pSplashWnd)
        return;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        s_pSplashWnd->HideSplashScreen();
        break;
    default:
        break;
    }
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event)
{
    PreTranslateAppMessage(event);
    return false;
}
