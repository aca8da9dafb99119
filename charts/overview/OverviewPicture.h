#pragma once
// The overview's background picture: what the overview draws its stations
// over, a quiet ground that reads as a sheet of graph paper under a window.
#include <QImage>
#include <QSize>

namespace overview {

// The picture at `size`: light at the top, darkening to the overview's
// fill colour at the bottom, ruled every 20 pixels.
QImage BackgroundPicture(QSize size);

} // namespace overview
