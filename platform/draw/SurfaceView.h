#pragma once
// A view whose picture lives on its surface: it is drawn again only when it
// changed (Invalidate, a new size), at the next paint, and a paint alone
// copies it. Drawing on every paint would bring a message box of the draw
// back each time the box uncovers the view. Drawing messages wait for the
// end of the draw; the view's own messages come after the paint.
#include "platform/draw/Surface.h"

#include <QWidget>
#include <memory>

namespace platform {

class SurfaceView : public QWidget {
public:
    explicit SurfaceView(COLORREF background = kWhite);
    ~SurfaceView() override;

    platform::Surface* Surface() const { return m_Surface.get(); }
    // The picture is drawn again at the next paint.
    void Invalidate();
    // Draws the picture now and shows it at once.
    void RedrawNow();
    // Whether the picture changed since it was last drawn.
    bool NeedsDraw() const { return m_NeedsDraw; }

protected:
    // Draws the whole picture on the surface.
    virtual void DrawSurface() = 0;
    // After each paint: the messages the draw met.
    virtual void AfterPaint() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Draw();

    std::unique_ptr<platform::Surface> m_Surface;
    bool m_NeedsDraw = true;
};

} // namespace platform
