#include "shell/ToolbarIcons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace shell {
namespace {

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

} // namespace

QIcon ToolbarIcon(int id)
{
    Glyph glyph = Glyphs().value(id, {"", 0x404040});
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font("Arial");
    font.setPixelSize(std::strlen(glyph.label) > 2 ? 7 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(glyph.colour));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph.label);
    return QIcon(pixmap);
}

} // namespace shell
