/*
 * Supplies the toolbar's icons by command id, putting off the work until an icon is first used.
 * ToolbarIcon wraps the id in an icon engine; the first paint, size or name request reaches
 * MadeIcon, which tries the desktop theme, then a small painted picture, then a few letters. The
 * id tables are built on first use and then only read. The painted pictures use fixed coordinates
 * for a 16 by 15 pixel canvas, so a change to that size means reworking each of them.
 */
#include "shell/ToolbarIcons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStandardPaths>

#include <cstring>
#include <functional>
#include <memory>

namespace shell {
namespace {

constexpr QSize kIconSize(16, 15);
// Desktops that name no theme of their own (or only the bare fallback
// theme) still get the common icons from the theme the program installs.
constexpr const char* kInstalledTheme = "Adwaita";

// The label is held as a bare pointer, so it must point to text that outlives the table, as string
// literals do.
struct Glyph {
    const char* label;
    QRgb colour;
};

const QHash<int, Glyph>& Glyphs()
{
    static const QHash<int, Glyph> glyphs = {
        {32794, {"N", 0x2060c0}},  {32796, {"+c", 0x2060c0}}, {57601, {"O", 0x2060c0}},
        {32868, {"All", 0x008060}}, {57669, {"?", 0x404040}},  {57609, {"Pv", 0x404040}},
        {32772, {"XR", 0xa02020}}, {32819, {"Rb", 0xa02020}}, {32771, {"Hi", 0xa02020}},
        {32783, {"DE", 0x806000}}, {32773, {"+X", 0x602080}}, {32774, {"+R", 0x602080}},
        {32797, {"+H", 0x602080}}, {32798, {"+E", 0x602080}}, {32835, {"Pic", 0x404040}},
        {32775, {"P", 0xa02020}},  {32776, {"U", 0xa02020}},  {32777, {"N", 0xa02020}},
        {32778, {"C", 0xa02020}},  {32900, {"+P", 0x602080}}, {32901, {"+U", 0x602080}},
        {32902, {"+N", 0x602080}}, {32903, {"+C", 0x602080}}, {32781, {"AT", 0x008060}},
        {57652, {"||", 0x008060}}, {57651, {"=", 0x008060}},  {32800, {"|<", 0x404040}},
        {32802, {"<", 0x404040}},  {32803, {">", 0x404040}},  {32801, {">|", 0x404040}},
        {32808, {"Sv", 0x806000}}, {32809, {"S>", 0x806000}},
    };
    return glyphs;
}

// Names of the freedesktop icon naming specification.
const QHash<int, const char*>& ThemeNames()
{
    // An id listed here but not found in the theme ends up as letters, since none of these ids has
    // an entry in Drawings().
    static const QHash<int, const char*> names = {
        {32794, "document-new"}, {32796, "list-add"},    {57601, "document-open"},
        {57609, "document-print-preview"}, {32835, "image-x-generic"},
        {32800, "go-first"},     {32802, "go-previous"}, {32803, "go-next"},
        {32801, "go-last"},      {32808, "document-save"},
    };
    return names;
}

using Drawing = std::function<void(QPainter&)>;

const QColor kLimit(0xd0, 0x20, 0x20);
const QColor kTrace(0x20, 0x20, 0x20);
const QColor kFrame(0x60, 0x60, 0x60);

// A plot between two limit lines, in the rectangle `area`.
void Plot(QPainter& p, const QRect& area, const QList<int>& heights)
{
    // Heights run from 0 on the lower limit line to 10 on the upper one. At least two are needed,
    // because the step divides by their number less one.
    p.setPen(kLimit);
    p.drawLine(area.left(), area.top(), area.right(), area.top());
    p.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
    QPolygon trace;
    // Whole pixels only: six heights in a width of 14 give 13 / 5 = 2, so the trace runs from x =
    // 1 to x = 11 and stops short of the right edge.
    const int step = (area.width() - 1) / int(heights.size() - 1);
    for (int i = 0; i < heights.size(); ++i)
        trace << QPoint(area.left() + i * step, area.bottom() - heights[i] * (area.height() - 1) / 10);
    p.setPen(QPen(kTrace, 1));
    p.drawPolyline(trace);
}

void ControlCharts(QPainter& p)
{
    Plot(p, {1, 1, 14, 7}, {4, 7, 3, 6, 5, 8});
    Plot(p, {1, 10, 14, 5}, {2, 8, 4, 6, 3, 7});
}

void RainbowChart(QPainter& p)
{
    const QColor bands[] = {{0xff, 0x60, 0x60}, {0xff, 0xe0, 0x40}, {0x60, 0xd0, 0x60}, {0xff, 0xe0, 0x40},
                            {0xff, 0x60, 0x60}};
    // Band i runs from tops[i] to tops[i + 1], so there is one more edge than there are bands, and
    // the last edge is the icon's height.
    const int tops[] = {0, 3, 5, 10, 12, 15};
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRect(0, tops[i], 16, tops[i + 1] - tops[i]), bands[i]);
    p.setPen(QPen(kTrace, 1));
    p.drawPolyline(QPolygon({QPoint(1, 8), QPoint(4, 5), QPoint(7, 9), QPoint(10, 6), QPoint(14, 7)}));
}

void Histogram(QPainter& p)
{
    const int heights[] = {3, 7, 12, 9, 4};
    for (int i = 0; i < 5; ++i) {
        // Bars are 3 pixels wide and side by side, from x = 1 to x = 15. Each ends on row 13, just
        // above the base line on row 14; the tallest, 12, starts on row 2.
        const QRect bar(1 + i * 3, 14 - heights[i], 3, heights[i]);
        p.fillRect(bar, QColor(0x40, 0x70, 0xd0));
        p.setPen(kFrame);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so the
        // rectangle is shrunk to keep the frame inside the bar.
        p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    p.setPen(kLimit);
    p.drawLine(0, 14, 15, 14);
}

void EntryForm(QPainter& p)
{
    p.fillRect(QRect(1, 0, 12, 15), Qt::white);
    p.setPen(kFrame);
    p.drawRect(1, 0, 11, 14);
    for (int y = 3; y < 14; y += 3) {
        p.drawLine(3, y, 6, y);
        p.fillRect(QRect(7, y - 1, 4, 2), QColor(0x40, 0x70, 0xd0));
    }
    p.setPen(QPen(QColor(0xc0, 0x80, 0x20), 2));
    p.drawLine(10, 13, 15, 8);
}

// An attribute chart: one plot, and its kind's letter in the corner.
Drawing AttributeChart(const char* letter)
{
    // The pointer is captured, not the text, so the letter must live as long as the drawing does.
    return [letter](QPainter& p) {
        Plot(p, {1, 2, 14, 12}, {3, 6, 2, 8, 5, 4});
        QFont font("Arial");
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x20, 0x40, 0xa0));
        p.drawText(QRect(9, 0, 7, 8), Qt::AlignCenter, letter);
    };
}

// A new window of a kind: its picture with a plus badge.
Drawing NewWindow(Drawing picture)
{
    // The picture is captured by value, so the result stays usable after this function returns.
    return [picture](QPainter& p) {
        picture(p);
        // The badge goes on last and covers the top left 7 by 7 pixels of the picture; its plus is
        // two white strips crossing at (3, 3).
        p.fillRect(QRect(0, 0, 7, 7), QColor(0x20, 0x90, 0x30));
        p.fillRect(QRect(1, 3, 5, 1), Qt::white);
        p.fillRect(QRect(3, 1, 1, 5), Qt::white);
    };
}

// Windows in a grid of `columns` x `rows`.
Drawing Windows(int columns, int rows)
{
    return [columns, rows](QPainter& p) {
        const int w = 16 / columns, h = 15 / rows;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                // One pixel less than the cell each way, because the outline adds it back. With 2
                // columns and 2 rows the cells are 8 by 7, and a 7 by 6 rectangle outlined fills
                // one exactly.
                const QRect window(c * w, r * h, w - 1, h - 1);
                p.fillRect(window, Qt::white);
                p.fillRect(QRect(window.left(), window.top(), window.width(), 2), QColor(0x30, 0x60, 0xb0));
                p.setPen(kFrame);
                p.drawRect(window);
            }
    };
}

void Stations(QPainter& p)
{
    for (const QPoint& at : {QPoint(0, 1), QPoint(8, 1), QPoint(4, 8)}) {
        p.fillRect(QRect(at, QSize(7, 5)), QColor(0x40, 0x90, 0x60));
        p.setPen(kFrame);
        p.drawRect(QRect(at, QSize(7, 5)));
        p.drawLine(at.x() + 3, at.y() + 6, at.x() + 4, at.y() + 6);
    }
}

// Save, then on to the next subgroup: the theme's save icon and an arrow.
void SaveAndNext(QPainter& p)
{
    // Where the theme has no such icon nothing is painted here, and the arrow stands alone.
    QIcon::fromTheme("document-save").paint(&p, QRect(0, 0, 11, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x90, 0x30));
    p.drawPolygon(QPolygon({QPoint(8, 8), QPoint(15, 11), QPoint(8, 14)}));
}

// Help: a bold white "?" on a blue disc, plain on every theme.
void HelpMark(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x50, 0xc0));
    p.drawEllipse(QRectF(0.5, 0, 15, 15));
    QFont font("Arial");
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("?"));
}

const QHash<int, Drawing>& Drawings()
{
    // Ids that share a picture differ only in the badge: NewWindow wraps the same drawing that the
    // plain command uses.
    static const QHash<int, Drawing> drawings = {
        {32772, ControlCharts},
        {32819, RainbowChart},
        {32771, Histogram},
        {32783, EntryForm},
        {32773, NewWindow(ControlCharts)},
        {32774, NewWindow(RainbowChart)},
        {32797, NewWindow(Histogram)},
        {32798, NewWindow(EntryForm)},
        {32775, AttributeChart("P")},
        {32776, AttributeChart("U")},
        {32777, AttributeChart("N")},
        {32778, AttributeChart("C")},
        {32900, NewWindow(AttributeChart("P"))},
        {32901, NewWindow(AttributeChart("U"))},
        {32902, NewWindow(AttributeChart("N"))},
        {32903, NewWindow(AttributeChart("C"))},
        {32781, Windows(2, 2)},
        {57652, Windows(2, 1)},
        {57651, Windows(1, 2)},
        {32868, Stations},
        {32809, SaveAndNext},
        {57669, HelpMark},
    };
    return drawings;
}

QIcon Drawn(const Drawing& drawing)
{
    QPixmap pixmap(kIconSize);
    // A new pixmap's contents are undefined, so it is cleared before the drawing, which need not
    // cover every pixel.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The painter is fresh for each icon, so drawings may leave their pen, brush and font changed.
    drawing(painter);
    return QIcon(pixmap);
}

// Platforms without a desktop theme of their own (offscreen, a bare X
// server) search only the program's resources: the system's icon folders
// join them.
void UseInstalledTheme()
{
    // The static's initialiser runs on the first call only, so the theme settings are adjusted
    // once for the whole program.
    static const bool once = [] {
        QStringList paths = QIcon::themeSearchPaths();
        // Folders are added behind those already searched, which therefore keep precedence.
        for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                               QStandardPaths::LocateDirectory))
            if (!paths.contains(folder))
                paths << folder;
        QIcon::setThemeSearchPaths(paths);
        // With no theme named, the installed one becomes the theme. With a theme named, it only
        // becomes the fallback, and only if the present fallback is empty or hicolor; another
        // choice is left alone.
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(kInstalledTheme);
        else if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
            QIcon::setFallbackThemeName(kInstalledTheme);
        return true;
    }();
    (void)once;
}

// The icon of a command as it is made: from the theme, drawn, or letters.
QIcon MadeIcon(int id)
{
    // Must come before the first theme lookup, including the one inside SaveAndNext.
    UseInstalledTheme();
    // A missing id gives a null pointer, which skips the theme.
    if (const char* name = ThemeNames().value(id)) {
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull())
            return themed;
    }
    if (Drawings().contains(id))
        return Drawn(Drawings().value(id));
    return LetterIcon(id);
}

// An icon made when it is first asked for: most buttons sit on bars that
// are hidden at start-up, and the theme's lookups and the drawings need not
// hold up the first paint. Copies share the icon once made.
class MadeWhenShown : public QIconEngine {
public:
    explicit MadeWhenShown(int id) : m_Made(std::make_shared<Made>(Made{id, {}})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    // `size` is in device pixels: QIcon asks for its scaled sizes here.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The ratio of 1.0 keeps the size from being scaled twice: 16 by 15 on a display of ratio
        // 2 arrives as 32 by 30 and must not be doubled again.
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // The copy takes the same shared pointer, so an icon made through either engine serves both.
    QIconEngine* clone() const override { return new MadeWhenShown(*this); }

private:
    struct Made {
        int id;
        QIcon icon;
    };

    const QIcon& Icon() const
    {
        // A null icon means not made yet. This const method can fill it in because the state lies
        // behind the shared pointer.
        if (m_Made->icon.isNull())
            m_Made->icon = MadeIcon(m_Made->id);
        return m_Made->icon;
    }

    std::shared_ptr<Made> m_Made;
};

} // namespace

QIcon LetterIcon(int id)
{
    const Glyph glyph = Glyphs().value(id, {"", 0x404040});
    QPixmap pixmap(kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font("Arial");
    // Labels of three characters, such as "All", need the smaller letters to fit the width.
    font.setPixelSize(std::strlen(glyph.label) > 2 ? 7 : 10);
    font.setBold(true);
    painter.setFont(font);
    // The table's colours carry no alpha; fromRgb ignores that part and gives an opaque colour.
    painter.setPen(QColor::fromRgb(glyph.colour));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph.label);
    return QIcon(pixmap);
}

QIcon ToolbarIcon(int id)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new MadeWhenShown(id));
}

} // namespace shell
