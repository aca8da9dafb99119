/*
 * Requests for a new picture only set a flag; the next paint event draws once and clears it,
 * however many requests came before.
 */
#include "platform/draw/SurfaceView.h"

#include "platform/draw/DrawingMessages.h"

namespace platform {

SurfaceView::SurfaceView(COLORREF background) : m_Surface(std::make_unique<platform::Surface>(this, background)) {}

SurfaceView::~SurfaceView() = default;

void SurfaceView::Invalidate()
{
    m_NeedsDraw = true;
    update();
}

void SurfaceView::RedrawNow()
{
    Draw();
    repaint();
    AfterPaint();
}

void SurfaceView::Draw()
{
    // Cleared before the drawing, so that an Invalidate made from within DrawSurface still leads
    // to another draw.
    m_NeedsDraw = false;
    DeferDrawingMessages defer;
    DrawSurface();
}

void SurfaceView::paintEvent(QPaintEvent* event)
{
    if (m_NeedsDraw)
        Draw();
    m_Surface->Paint(event);
    AfterPaint();
}

void SurfaceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_NeedsDraw = true;
}

} // namespace platform
