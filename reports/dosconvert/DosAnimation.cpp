/*
 * Paints a page moving between two screens, one frame for each timer tick. Play starts the timer
 * at frame 2, each tick calls Advance, and paintEvent works out the page's place from m_Frame
 * alone. ShowFrame stops the timer first, so that no later tick replaces the still frame.
 */
#include "reports/dosconvert/DosAnimation.h"

#include <QPainter>

namespace {

constexpr int kFrameMs = 120;

// A screen of `width` by 40 at `left`, titled `label`.
void DrawScreen(QPainter& p, int left, const QColor& face, const QString& label)
{
    const QRect screen(left, 8, 64, 40);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(face);
    p.drawRect(screen);
    p.setPen(face.lightness() < 128 ? Qt::white : Qt::black);
    p.drawText(screen, Qt::AlignCenter, label);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::lightGray);
    p.drawRect(left + 22, 50, 20, 6);
}

void DrawPage(QPainter& p, int x, int y)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(x, y, 14, 18);
    for (int line = 0; line < 4; ++line)
        p.drawLine(x + 3, y + 4 + 3 * line, x + 11, y + 4 + 3 * line);
}

} // namespace

DosAnimation::DosAnimation(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(sizeHint());
    m_Timer.setInterval(kFrameMs);
    connect(&m_Timer, &QTimer::timeout, this, &DosAnimation::Advance);
}

void DosAnimation::ShowFrame(int frame)
{
    m_Timer.stop();
    m_Frame = frame;
    update();
}

void DosAnimation::Play()
{
    m_Frame = 2;
    m_Timer.start();
    update();
}

void DosAnimation::Stop() { m_Timer.stop(); }

void DosAnimation::Advance()
{
    // Frame 9 is followed by 2, which keeps the still frames 0 and 1 out of the loop.
    m_Frame = m_Frame + 1 < kFrameCount ? m_Frame + 1 : 2;
    update();
}

void DosAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int left = (width() - 300) / 2;
    DrawScreen(p, left + 8, Qt::black, "DOS");
    DrawScreen(p, left + 228, QColor(0x00, 0x80, 0x80), "Windows");
    // The page leaves at x 80 and arrives at 210, in an arc.
    const int start = left + 80, end = left + 210;
    // Seven steps: frame 2 is step 0 at the start and frame 9 is step 7 at the end.
    const int steps = kFrameCount - 3;
    int x = start, y = 20;
    if (m_Frame == 1)
        x = end;
    else if (m_Frame >= 2) {
        const int step = m_Frame - 2;
        x = start + (end - start) * step / steps;
        // The product is 0 at both ends, so the page starts and lands at y 20. At step 3 it is 192
        // / 13 = 14, then 14 / 4 = 3, giving y 17.
        y = 20 - (step * (steps - step) * 16) / (steps * steps / 4 + 1) / 4;
    }
    DrawPage(p, x, y);
}
