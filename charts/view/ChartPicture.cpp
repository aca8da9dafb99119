// The chart handed to other programs: as SVG beside the window's image on
// the clipboard, and dragged out of its window.
#include "charts/view/Quorinch.h"

#include "document/QuorinDoc.h"
#include "platform/draw/DrawingMessages.h"
#include "platform/draw/VectorPicture.h"
#include "platform/os/Clock.h"
#include "platform/ui/PictureData.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>

QString CQuorinChart::PictureName() const
{
    return (m_pDoc->m_PartNumber.trimmed() + " " + m_pDoc->m_CurrentChar.trimmed()).trimmed();
}

// The whole picture: a step's partial redraw would leave the panel out.
QByteArray CQuorinChart::SvgPicture()
{
    platform::DeferDrawingMessages defer;
    m_QuickRedraw = false;
    return platform::DrawSvgPicture(size(), PictureName(), [this](platform::DeviceContext& dc) { OnDraw(dc); });
}

std::unique_ptr<QMimeData> CQuorinChart::PictureDragData()
{
    const QImage image = platform::WidgetPicture(this);
    std::unique_ptr<QMimeData> data = platform::PictureMimeData(image, SvgPicture());
    const QString file = platform::WritePictureFile(image, PictureName());
    if (!file.isEmpty())
        data->setUrls({QUrl::fromLocalFile(file)});
    return data;
}

void CQuorinChart::StartPictureDrag()
{
    auto* drag = new QDrag(this);
    drag->setMimeData(PictureDragData().release());
    const platform::ModalLoop dragLoop;
    drag->exec(Qt::CopyAction);
}
