/*
 * Lets the user edit the tile size and the automatic tiling choice held by the application object.
 * The values go from the application to the members and then to the controls when the dialog is
 * built, and back the same way on OK. Cancel ends the dialog without reading the controls, so the
 * application keeps its settings.
 */
#include "shell/AutoTileOptionsDlg.h"

#include "platform/ui/DialogTemplate.h"
#include "shell/QuorinApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>

#include "ui_dlg130.h"

using platform::Control;

namespace {

// Picture 174: four windows on a grid of six cells.
QPixmap ExamplePicture()
{
    QPixmap pixmap(96, 64);
    pixmap.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&pixmap);
    const int cellWidth = pixmap.width() / 3;
    const int cellHeight = pixmap.height() / 2;
    for (int i = 0; i < 4; ++i) {
        // Cells fill row by row, three to a row, each 32 by 32 pixels: window 3 gets column 0, row
        // 1, so its corner is at (0, 32).
        const QRect cell((i % 3) * cellWidth, (i / 3) * cellHeight, cellWidth, cellHeight);
        const QRect inner = cell.adjusted(1, 1, -1, -1);
        painter.fillRect(inner, Qt::white);
        painter.fillRect(QRect(inner.topLeft(), QSize(inner.width(), 6)), QColor(0x00, 0x00, 0x80));
    }
    return pixmap;
}

} // namespace

CAutoTileOptionsDlg::CAutoTileOptionsDlg(QWidget* pParent) : QDialog(pParent)
{
    Ui::dlg130 ui;
    ui.setupUi(this);
    Control<QLabel>(this, 174)->setPixmap(ExamplePicture());
    connect(Control<QAbstractButton>(this, platform::kIdOk), &QAbstractButton::clicked, this,
            &CAutoTileOptionsDlg::OnOK);
    connect(Control<QAbstractButton>(this, platform::kIdCancel), &QAbstractButton::clicked, this,
            [this] { done(platform::kIdCancel); });
    OnInitDialog();
}

void CAutoTileOptionsDlg::OnInitDialog()
{
    if (const CQuorinApp* app = QuorinApp()) {
        m_TileSize = app->m_AutoTileSize;
        // Only 1 ticks the box; another stored value shows as unticked, and OK then stores 0.
        m_AutoTile = app->m_AutoTileType == 1;
    }
    DoDataExchange(false);
}

void CAutoTileOptionsDlg::OnOK()
{
    DoDataExchange(true);
    if (CQuorinApp* app = QuorinApp()) {
        app->m_AutoTileSize = m_TileSize;
        app->m_AutoTileType = m_AutoTile ? 1 : 0;
    }
    done(platform::kIdOk);
}

// The spin box keeps the tile size within 1 .. 100 whatever is typed.
void CAutoTileOptionsDlg::DoDataExchange(bool save)
{
    auto* size = Control<QSpinBox>(this, 1001);
    auto* autoTile = Control<QCheckBox>(this, 1037);
    if (save) {
        m_TileSize = size->value();
        m_AutoTile = autoTile->isChecked();
    } else {
        size->setValue(m_TileSize);
        autoTile->setChecked(m_AutoTile);
    }
}
