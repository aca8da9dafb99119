/*
 * Draws the selection tree's pictures in code instead of loading image files. DosTreeIcon asks
 * DosTreeImagePixmap for a plain and a selected picture at several scales and gathers them in one
 * icon, from which Qt picks by state and resolution. The drawing helpers work in a fixed space of
 * 36 by 15 units, whatever the scale.
 */
#include "reports/dosconvert/DosTreeIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

const QColor kFolder(0xE8, 0xB8, 0x30);
const QColor kFolderEdge(0x80, 0x60, 0x10);
const QColor kVariableInk(0x10, 0x40, 0xA0);
const QColor kAttributeInk(0x10, 0x80, 0x40);
const QColor kSelectedBack(0x00, 0x00, 0x80);

// A folder with a tab; open, its front flap leans to the right.
void DrawFolder(QPainter& p, bool open)
{
    p.setPen(QPen(kFolderEdge, 1));
    p.setBrush(kFolder.darker(115));
    QPainterPath back;
    // The half coordinates centre the one-unit pen on a pixel, so at scale 1 straight edges stay
    // sharp in spite of antialiasing.
    back.moveTo(2.5, 3.5);
    back.lineTo(8.5, 3.5);
    back.lineTo(10.5, 5.5);
    back.lineTo(21.5, 5.5);
    back.lineTo(21.5, 13.5);
    back.lineTo(2.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kFolder);
    if (open)
        p.drawPolygon(QPolygonF({{5.5, 7.5}, {25.5, 7.5}, {21.5, 13.5}, {2.5, 13.5}}));
    else
        p.drawRect(QRectF(2.5, 6.5, 19, 7));
    // Three lines of a part number's label beside it.
    p.setPen(QPen(kFolderEdge, 1));
    for (double y : {5.5, 8.5, 11.5})
        p.drawLine(QPointF(27.5, y), QPointF(33.5, y));
}

// A control chart: a centre line and a zigzag of points.
void DrawVariable(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1, Qt::DotLine));
    p.drawLine(QPointF(3, 7.5), QPointF(33, 7.5));
    p.setPen(QPen(ink, 1.5));
    const QPolygonF points({{4, 9}, {9, 4}, {14, 10}, {19, 6}, {24, 11}, {29, 5}, {33, 8}});
    p.drawPolyline(points);
    p.setBrush(ink);
    for (const QPointF& point : points)
        p.drawEllipse(point, 1.2, 1.2);
}

// A Pareto chart of counts: bars falling from left to right.
void DrawAttribute(QPainter& p, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const double heights[] = {11, 8, 6, 4, 3, 2};
    // Bars are 4 wide at steps of 5, leaving a gap of 1, and all stand on 13.5. The first, of
    // height 11, reaches from 2.5 down to 13.5; the last covers x from 29 to 33.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(4 + i * 5, 13.5 - heights[i], 4, heights[i]));
    p.setPen(QPen(ink, 1));
    p.drawLine(QPointF(3, 13.5), QPointF(33, 13.5));
}

} // namespace

QPixmap DosTreeImagePixmap(int image, qreal scale)
{
    // The pixmap has the scaled size but keeps its ratio, so the painter still counts in 36 by 15
    // units: at scale 2 it holds 72 by 30 pixels. The ratio must be set before the painter is
    // opened.
    QPixmap pixmap(kDosTreeImageSize * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = image == kVariableSelectedImage || image == kAttributeSelectedImage;
    if (selected)
        p.fillRect(QRectF(QPointF(0, 0), kDosTreeImageSize), kSelectedBack);
    switch (image) {
    case kPartClosedImage:
    case kPartOpenImage:
        DrawFolder(p, image == kPartOpenImage);
        break;
    case kVariableImage:
    case kVariableSelectedImage:
        DrawVariable(p, selected ? Qt::white : kVariableInk);
        break;
    // Besides the two attribute images, any number without a case of its own ends here.
    default:
        DrawAttribute(p, selected ? Qt::white : kAttributeInk);
        break;
    }
    return pixmap;
}

QIcon DosTreeIcon(int normal, int selected)
{
    QIcon icon;
    qreal screenScale = 1.0;
    // Without a primary screen the scale stays 1. When the screen's scale is 1 or 2, the same
    // pictures are simply added a second time.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenScale = screen->devicePixelRatio();
    for (qreal scale : {1.0, 2.0, screenScale}) {
        icon.addPixmap(DosTreeImagePixmap(normal, scale), QIcon::Normal);
        icon.addPixmap(DosTreeImagePixmap(selected, scale), QIcon::Selected);
    }
    return icon;
}
