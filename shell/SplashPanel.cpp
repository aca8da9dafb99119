/*
 * Draws the splash panel, which the About box shares, with a timed wipe on its first paint.
 * PaintSplashPanel runs PanelWipe step by step, each step showing a larger top-left part of the
 * picture, and FinishSplashPanel then fills in the rest and adds the text. The caller's firstPaint
 * flag links one paint to the next: once it is cleared, repaints skip the wipe and the pauses. The
 * picture is drawn in code and reduced to sixteen colours for displays of 4 bits or fewer.
 */
#include "shell/SplashPanel.h"

#include "charts/DrawingRoutines.h"
#include "platform/draw/DeviceContext.h"
#include "platform/os/Clock.h"
#include "platform/ui/Prompt.h"
#include "shell/QuorinApp.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace shell {
namespace {

constexpr QSize kPanelSize(480, 380);
constexpr int kVersionTop = 326;
constexpr int kContactTop = 348;
const QString kPanelFace = QStringLiteral("Arial");
constexpr int kPanelTextHeight = 16;
// How long the wipe takes, in seconds.
constexpr double kWipeSeconds = 1.5;

// The picture: a control chart of a steady process on a deep blue ground.
QImage DrawPanelPicture()
{
    QImage image(kPanelSize, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 0, kPanelSize.height());
    ground.setColorAt(0, QColor(16, 40, 96));
    ground.setColorAt(1, QColor(4, 12, 40));
    p.fillRect(image.rect(), ground);
    p.setRenderHint(QPainter::Antialiasing);
    const int left = 40, right = kPanelSize.width() - 40, centre = 170, limit = 70;
    p.setPen(QPen(QColor(220, 60, 60), 2, Qt::DashLine));
    p.drawLine(left, centre - limit, right, centre - limit);
    p.drawLine(left, centre + limit, right, centre + limit);
    p.setPen(QPen(QColor(80, 200, 120), 2));
    p.drawLine(left, centre, right, centre);
    static const int offsets[] = {10, -22, 35, -8, 18, -40, 5, 28, -15, 42, -30, 12, -5, 24, -18};
    const int count = int(std::size(offsets));
    QPolygon points;
    // Multiplying before dividing spreads the 15 points over the full width: the steps are 400 * i
    // / 14, so point 1 is at x = 68 and point 14 exactly at 440. Offsets are subtracted because y
    // grows downwards; 10 gives y = 160, above the centre line.
    for (int i = 0; i < count; ++i)
        points << QPoint(left + (right - left) * i / (count - 1), centre - offsets[i]);
    p.setPen(QPen(QColor(250, 210, 60), 3));
    p.drawPolyline(points);
    p.setBrush(QColor(250, 210, 60));
    for (const QPoint& point : points)
        p.drawEllipse(point, 4, 4);
    p.setPen(Qt::white);
    QFont title(kPanelFace);
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 260, kPanelSize.width(), 40), Qt::AlignCenter, QStringLiteral("Statistical Process Control"));
    return image;
}

// The sixteen colours of a standard VGA palette.
QList<QRgb> SixteenColours()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// White text with a black outline, centred on the picture.
void DrawPanelLine(platform::DeviceContext& dc, const QString& text, int top, int pictureWidth)
{
    int cx = 0, cy = 0;
    MeasureText(text, kPanelFace, kPanelTextHeight, &cx, &cy, &dc);
    const int x = pictureWidth / 2 - cx / 2;
    // Twelve black copies, shifted by up to one pixel sideways and over four rows, form the
    // outline. The white text goes on last, in the second row, which leaves one black row above it
    // and two below.
    for (int row = 0; row < 4; ++row)
        for (int dx = -1; dx <= 1; ++dx)
            TextOutSimple(text, x + dx, top + row, platform::kBlack, platform::kTransparentBack, kPanelFace,
                          kPanelTextHeight, &dc);
    TextOutSimple(text, x, top + 1, platform::kWhite, platform::kTransparentBack, kPanelFace, kPanelTextHeight, &dc);
}

// What the About box learns of the display, and the SHOWVIDEO report.
void NoteDisplay(const QString& options)
{
    const int bits = DisplayColourBits();
    // The search is case-sensitive, so the caller passes the options in upper case.
    if (options.contains("SHOWVIDEO"))
        platform::MessageBox(QString::asprintf("colorres=%d, planes=%d, bitspixel=%d", bits, 1, bits), QString());
    CQuorinApp* app = QuorinApp();
    if (!app)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the default QSize is invalid, and -1 is stored for both width and height.
    const QSize size = screen ? screen->size() : QSize();
    app->m_ScreenWidth = size.width();
    app->m_ScreenHeight = size.height();
    // Bits beyond 24 carry no colour (padding or alpha), and 2^32 would not fit.
    app->m_ScreenColors = 1 << std::min(bits, 24);
}

} // namespace

// The clock starts here, so the object should be built right before the first Step; any delay
// between them counts as wipe time.
PanelWipe::PanelWipe(QSize picture) : m_Picture(picture), m_Start(platform::Clock::Instance().TickMs()) {}

bool PanelWipe::Done() const
{
    return m_X >= m_Picture.width();
}

// Shows one stage of the wipe and returns the milliseconds to wait before the next, adjusting the
// step width so that the whole takes about kWipeSeconds.
int PanelWipe::Step(const std::function<void()>& present)
{
    const int width = m_Picture.width(), height = m_Picture.height();
    ++m_Count;
    // The height follows the width in proportion: in a 480 by 380 picture, x = 120 gives y = 95.
    // The 64-bit product cannot overflow.
    m_Reached = {m_X, int(std::int64_t(height) * m_X / width)};
    present();
    const double elapsed = double(platform::Clock::Instance().TickMs() - m_Start) / 1000.0;
    // Whole steps still to go; 0 when less than one step remains, and the guard below then avoids
    // dividing by it.
    const int left = std::max(width - m_X, 1) / m_Step;
    int pause = 0;
    if (left > 0) {
        // The time each remaining step may take. Once the wipe is late this turns negative, and a
        // tiny positive value replaces it, which makes the step grow sharply.
        double per = (kWipeSeconds - elapsed) / left;
        if (per < 0)
            per = 0.0001;
        const double average = elapsed / m_Count;
        // Adapts only from the third step, when the average means something, and while six or more
        // remain. With 1.0 s left for 100 steps, per is 0.01; at an average of 0.025 the step
        // grows by int(2.5) = 2. When there is time to spare it shrinks by one, never below 1.
        if (m_Count >= 3 && left >= 6)
            m_Step = per < average ? m_Step + int(average / per) : std::max(m_Step - 1, 1);
        if (per > average)
            pause = int((per - average) * 1000);
    }
    // Advanced after the drawing, so Reached() still tells what was shown; the last stage can
    // therefore stop short of the edge.
    m_X += m_Step;
    return pause;
}

int DisplayColourBits()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // No screen counts as 0 bits, which selects the sixteen-colour picture.
    return screen ? screen->depth() : 0;
}

int PanelBitmapId(int colourBits)
{
    return colourBits > 4 ? kPanelBitmapFull : kPanelBitmapSixteen;
}

QImage LoadPanelBitmap(int id)
{
    if (id == kPanelBitmapFull)
        return DrawPanelPicture();
    // ThresholdDither takes the nearest palette colour for each pixel, without a dither pattern.
    if (id == kPanelBitmapSixteen)
        return DrawPanelPicture().convertToFormat(QImage::Format_Indexed8, SixteenColours(), Qt::ThresholdDither);
    // Any other id gives a null image, which PaintSplashPanel refuses to draw.
    return {};
}

QImage LoadPanelForDisplay()
{
    QImage bitmap = LoadPanelBitmap(PanelBitmapId(DisplayColourBits()));
    if (bitmap.isNull())
        platform::AfxMessageBox("Error: Unable to Load IDB_SPLASH bitmap.");
    return bitmap;
}

QSize PanelSize()
{
    return kPanelSize;
}

QString VersionLine()
{
    // __DATE__ reads "Mmm dd yyyy", with a blank before a one-digit day.
    const QLocale c = QLocale::c();
    // simplified() reduces the double blank to one, so that "d" matches; the C locale reads the
    // English month name whatever the user's language.
    const QDate built = c.toDate(QString(__DATE__).simplified(), "MMM d yyyy");
    return QStringLiteral("Version %1 \u00B7 built %2").arg(QString(QUORIN_VERSION), c.toString(built, "d MMMM yyyy"));
}

QString ContactLine()
{
    return QStringLiteral("Help and contact: see README.md of Quorin");
}

bool WantsVideoImprovements(int colourBits, int screenWidth, const QString& specialOptions)
{
    // One condition is enough: a 32-bit display 640 wide qualifies by its width alone.
    return colourBits < 5 || screenWidth < 800 || specialOptions.toUpper().contains("VIDEOIMP");
}

namespace {

// The panel after its wipe reached `reached` (the origin when there was
// none): the rest of the picture, the lines and the About box's pauses.
void FinishSplashPanel(platform::DeviceContext& dc, const QImage& bitmap, QPoint reached, bool* firstPaint,
                       PanelMode mode, const std::function<void()>& present)
{
    platform::Clock& clock = platform::Clock::Instance();
    const bool first = *firstPaint;
    const int width = bitmap.width(), height = bitmap.height();
    // Two strips complete the picture: the one right of the wiped part at full height, and the one
    // below it at full width. From (476, 376) they are 4 pixels wide and 4 high; from the origin
    // each covers the whole picture.
    dc.CopyImage(reached.x(), 0, width - reached.x(), height, bitmap, reached.x(), 0);
    dc.CopyImage(0, reached.y(), width, height - reached.y(), bitmap, 0, reached.y());

    const bool about = mode == PanelMode::About;
    // The About box's pauses add up to 1.8 seconds and come only with the first paint, so
    // uncovering the window later does not stall it.
    if (about && first)
        clock.Sleep(500);
    DrawVersionLine(dc, width);
    if (about) {
        if (first)
            clock.Sleep(500);
        DrawPanelLine(dc, ContactLine(), kContactTop, width);
        const CQuorinApp* app = QuorinApp();
        // Runs at each About paint, so the stored screen figures follow a changed display.
        NoteDisplay(app ? app->m_SpecialOptions.toUpper() : QString());
        if (first)
            clock.Sleep(800);
    }
    present();
    *firstPaint = false;
}

} // namespace

void DrawWipedPicture(platform::DeviceContext& dc, const QImage& bitmap, QPoint reached)
{
    dc.CopyImage(0, 0, reached.x(), reached.y(), bitmap, 0, 0);
}

void DrawVersionLine(platform::DeviceContext& dc, int pictureWidth)
{
    DrawPanelLine(dc, VersionLine(), kVersionTop, pictureWidth);
}

void PaintSplashPanel(platform::DeviceContext& dc, const QImage& bitmap, bool* firstPaint, PanelMode mode,
                      const std::function<void()>& present)
{
    // Returns with *firstPaint untouched, so a later paint with a valid picture still gets its
    // wipe.
    if (bitmap.isNull()) {
        platform::MessageBox("CreateCompDC failed!", QString(), platform::MB_ICONEXCLAMATION);
        return;
    }
    // Stays at the origin on a repaint, which makes FinishSplashPanel copy the whole picture.
    QPoint reached;
    if (*firstPaint) {
        PanelWipe wipe(bitmap.size());
        // Step updates Reached() before it calls this, so the rectangle drawn is that of the
        // current stage.
        const auto show = [&] {
            DrawWipedPicture(dc, bitmap, wipe.Reached());
            present();
        };
        // The wipe runs to its end inside this call; a pause of 0 goes straight on to the next
        // step.
        while (!wipe.Done())
            if (const int pause = wipe.Step(show))
                platform::Clock::Instance().Sleep(pause);
        reached = wipe.Reached();
    }
    FinishSplashPanel(dc, bitmap, reached, firstPaint, mode, present);
}

} // namespace shell
