#include "platform/draw/Surface.h"

#include <QApplication>
#include <QHash>
#include <QPaintEvent>
#include <QWidget>

namespace platform {
namespace {

QHash<const QWidget*, Surface*>& Registry()
{
    static QHash<const QWidget*, Surface*> surfaces;
    return surfaces;
}

ActiveViewProvider& Provider()
{
    static ActiveViewProvider provider;
    return provider;
}

QWidget* DefaultActiveView()
{
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        widget = QApplication::activeWindow();
    while (widget && !Surface::Of(widget))
        widget = widget->parentWidget();
    return widget;
}

} // namespace

// The image is made at the first drawing, at the size the view has then:
// a view is mostly sized (tiled, maximised) between its making and its
// first paint.
Surface::Surface(QWidget* view, COLORREF background)
    : m_view(view), m_background(background), m_dc(QSize(), background)
{
    Registry().insert(view, this);
}

Surface::~Surface()
{
    Registry().remove(m_view);
}

Surface* Surface::Of(const QWidget* view) { return Registry().value(view); }

ImageDC& Surface::Dc()
{
    FollowViewSize();
    return m_dc;
}

// The picture drawn so far stays in place; new area shows the background
// until the view draws again.
void Surface::FollowViewSize()
{
    if (m_view->size() != m_dc.Image().size())
        m_dc.Resize(m_view->size(), m_background);
}

void Surface::Paint(QPaintEvent* event)
{
    FollowViewSize();
    QPainter painter(m_view);
    painter.drawImage(event->rect().topLeft(), m_dc.Image(), event->rect());
}

void Surface::Update() { m_view->update(); }

void SetActiveViewProvider(ActiveViewProvider provider) { Provider() = std::move(provider); }

ActiveWindowDC::ActiveWindowDC()
{
    QWidget* view = Provider() ? Provider()() : DefaultActiveView();
    m_surface = Surface::Of(view);
}

ActiveWindowDC::~ActiveWindowDC()
{
    if (m_surface)
        m_surface->Update();
}

} // namespace platform
