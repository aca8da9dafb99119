#include "charts/overview/OverviewPicture.h"

#include <QLinearGradient>
#include <QPainter>

namespace overview {

namespace {

// The fill under the picture (0xD0C0A0 as the overview's colours are given)
// and the top of the ground.
const QColor kBottom(0xA0, 0xC0, 0xD0);
const QColor kTop(0xE4, 0xEE, 0xF4);
const QColor kRule(0x90, 0xB0, 0xC4, 0x60);
constexpr int kRuleStep = 20;

} // namespace

QImage BackgroundPicture(QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 0, image.height());
    ground.setColorAt(0, kTop);
    ground.setColorAt(1, kBottom);
    p.fillRect(image.rect(), ground);
    p.setPen(QPen(kRule, 1));
    for (int x = kRuleStep; x < image.width(); x += kRuleStep)
        p.drawLine(x, 0, x, image.height() - 1);
    for (int y = kRuleStep; y < image.height(); y += kRuleStep)
        p.drawLine(0, y, image.width() - 1, y);
    return image;
}

} // namespace overview
