#pragma once
// A picture for other programs as SVG: the drawing code draws on it as on
// the screen, its lines kept as geometry and its texts as text.
#include "platform/draw/DeviceContext.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>

namespace platform {

// The SVG document of what `draw` draws on a picture of `size` pixels,
// titled `title`; empty when nothing could be drawn.
QByteArray DrawSvgPicture(const QSize& size, const QString& title, const std::function<void(DeviceContext&)>& draw);

} // namespace platform
