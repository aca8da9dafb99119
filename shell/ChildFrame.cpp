#include "shell/ChildFrame.h"

#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QCloseEvent>
#include <cstring>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

struct IconGlyph {
    const char* label;
    QRgb colour;
};

// The window icons, drawn as a letter or two on a coloured tile.
const QHash<int, IconGlyph>& IconGlyphs()
{
    static const QHash<int, IconGlyph> glyphs = {
        {215, {"All", 0x008060}}, {223, {"C", 0x806000}}, {222, {"N", 0x806000}}, {221, {"U", 0x806000}},
        {220, {"P", 0x806000}},   {140, {"H", 0x2060c0}}, {128, {"E", 0x602080}}, {219, {"R", 0xa02020}},
        {139, {"X", 0xa02020}},   {103, {"Q", 0x404040}},
    };
    return glyphs;
}

} // namespace

ChildViewKind KindOfTemplate(CMultiDocTemplate::Kind viewClass)
{
    switch (viewClass) {
    case CMultiDocTemplate::Kind::Entry: return ChildViewKind::Entry;
    case CMultiDocTemplate::Kind::Chart: return ChildViewKind::Chart;
    case CMultiDocTemplate::Kind::Overview: return ChildViewKind::Overview;
    }
    return ChildViewKind::None;
}

CmyMDIChildWnd::CmyMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

int CmyMDIChildWnd::IconResourceFor(CMultiDocTemplate::Kind viewClass, const QString& viewWord)
{
    if (viewClass == CMultiDocTemplate::Kind::Overview)
        return 215;
    static const QHash<QChar, int> byLetter = {{'C', 223}, {'N', 222}, {'U', 221}, {'P', 220}, {'H', 140},
                                               {'E', 128}, {'R', 219}, {'X', 139}, {'S', 215}};
    return viewWord.isEmpty() ? 103 : byLetter.value(viewWord.front(), 103);
}

QIcon CmyMDIChildWnd::IconOf(int resource)
{
    const IconGlyph glyph = IconGlyphs().value(resource, IconGlyphs().value(103));
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor::fromRgb(glyph.colour));
    QPainter painter(&pixmap);
    QFont font("Arial");
    font.setPixelSize(std::strlen(glyph.label) > 1 ? 13 : 22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph.label);
    return QIcon(pixmap);
}

bool CmyMDIChildWnd::PreCreateWindow(CInitFrame& frame, QRect* rect)
{
    CQuorinApp* app = QuorinApp();
    if (!app)
        return false;
    ++app->m_ChildCreateCount;
    if ((app->m_ChildCreateCount + 1) % 3 != 0 || !app->m_AutoTileOn)
        return false;

    const int n = frame.CountChildWindows();
    QSize cell;
    int across = 1;
    int cells = 1;
    frame.CalcNextWindowSize(n, &cell, &across, &cells);
    auto cellRect = [&](int index) {
        return QRect((index % across) * cell.width(), (index / across) * cell.height(), cell.width(),
                     cell.height());
    };

    int chosen = n;
    if (app->m_AutoTileSize > 1 && n > 0) {
        const QList<CmyMDIChildWnd*> children = frame.ChildrenFromActive();
        long long bestScore = 0;
        for (int index = 0; index < cells; ++index) {
            const QRect candidate = cellRect(index);
            long long overlap = 0;
            for (const CmyMDIChildWnd* child : children) {
                const QRect common = candidate.intersected(child->geometry());
                overlap = std::max(overlap, common.isEmpty() ? 0LL : 1LL * common.width() * common.height());
            }
            const long long score = 1LL * candidate.width() * candidate.height() - overlap;
            if (index == 0 || score > bestScore) {
                bestScore = score;
                chosen = index;
            }
        }
    }
    *rect = cellRect(chosen);
    return true;
}

void CmyMDIChildWnd::Create(CMultiDocTemplate::Kind viewClass, const QString& viewWord)
{
    m_IconResource = IconResourceFor(viewClass, viewWord);
    setWindowIcon(IconOf(m_IconResource));
}

void CmyMDIChildWnd::SetView(QWidget* view, CMultiDocTemplate* pTemplate)
{
    m_pTemplate = pTemplate;
    m_Kind = KindOfTemplate(pTemplate->ViewKind());
    setWidget(view);
}

void CmyMDIChildWnd::SetView(QWidget* view, const QString& word)
{
    if (word == "EDIT" || word == "ENTER")
        m_Kind = ChildViewKind::Entry;
    else if (word == "DUDUD")
        m_Kind = ChildViewKind::Overview;
    else
        m_Kind = ChildViewKind::Chart;
    setWidget(view);
}

ChildViewKind CmyMDIChildWnd::ViewKind() const
{
    return widget() ? m_Kind : ChildViewKind::None;
}

WindowPlacement CmyMDIChildWnd::GetWindowPlacement() const
{
    WindowPlacement placement;
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    placement.normalPosition = normal ? geometry() : m_NormalRect;
    if (windowState() & Qt::WindowMinimized) {
        placement.showCmd = SW_SHOWMINIMIZED;
        placement.minPosition = pos();
    } else if (windowState() & Qt::WindowMaximized) {
        placement.showCmd = SW_SHOWMAXIMIZED;
    }
    return placement;
}

void CmyMDIChildWnd::SetWindowPlacement(const WindowPlacement& placement)
{
    m_ShowCmd = placement.showCmd;
    if (!isVisible()) {
        setGeometry(placement.normalPosition);
        m_NormalRect = placement.normalPosition;
        return;
    }
    showNormal();
    setGeometry(placement.normalPosition);
    ShowAsPlaced();
}

void CmyMDIChildWnd::ShowAsPlaced()
{
    if (m_ShowCmd == SW_SHOWMINIMIZED)
        showMinimized();
    else if (m_ShowCmd == SW_SHOWMAXIMIZED)
        showMaximized();
    else
        show();
}

CInitFrame* CmyMDIChildWnd::MainFrame() const
{
    return qobject_cast<CInitFrame*>(window());
}

void CmyMDIChildWnd::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    if (CInitFrame* frame = MainFrame(); frame && frame->m_bTileGrew)
        frame->RecalcLayout(true);
}

// A closed frame is gone from the MDI area once the base has accepted the
// close: the frame's layout is recalculated without it.
void CmyMDIChildWnd::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (CInitFrame* frame = MainFrame())
        frame->RecalcLayout(true);
}

// The normal rectangle follows the window while it is neither minimized nor
// maximized, so a placement taken later still knows it.
void CmyMDIChildWnd::KeepNormalRect()
{
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_NormalRect = geometry();
}

void CmyMDIChildWnd::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    KeepNormalRect();
}

void CmyMDIChildWnd::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    KeepNormalRect();
}

WindowPlacement PlacementFromLayout(const QString numbers[11])
{
    int v[11];
    for (int i = 0; i < 11; ++i)
        v[i] = numbers[i].toInt();
    WindowPlacement p;
    p.length = v[0];
    p.flags = v[1];
    p.showCmd = v[2];
    p.minPosition = QPoint(v[3], v[4]);
    p.maxPosition = QPoint(v[5], v[6]);
    p.normalPosition = QRect(QPoint(v[9], v[7]), QPoint(v[10] - 1, v[8] - 1));
    return p;
}
