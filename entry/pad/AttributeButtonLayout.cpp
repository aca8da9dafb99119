/*
 * Turns the pad's text into button rectangles and a window size, and finds the pad's place beside
 * a view. TakenLines first drops what is not laid out; LayOutButtons then goes through the rest
 * twice, because a button's width depends on the widest label in its column.
 */
#include "entry/pad/AttributeButtonLayout.h"

#include "platform/ui/Characters.h"

#include <algorithm>

namespace attributepad {
namespace {

constexpr int kRowPitch = 27;
constexpr int kButtonHeight = 24;
constexpr int kTopMargin = 10;
constexpr int kLeftMargin = 7;
constexpr int kColumnGap = 18;
constexpr int kNoButtonsWidth = 200;

enum class LineKind { Skip, ColumnBreak, Label };

// Only the first character counts, so a line with a space before its "-" is a label.
LineKind KindOf(const QString& line)
{
    if (line.isEmpty() || line.startsWith(u';'))
        return LineKind::Skip;
    return line.startsWith(u'-') ? LineKind::ColumnBreak : LineKind::Label;
}

QString LabelOf(const QString& line)
{
    return platform::LeftCharacters(platform::LeftCharacters(line, kLineLength), kLabelLength);
}

// The lines the layout takes: the label lines up to the last button and the
// column breaks up to the last column.
QStringList TakenLines(const QStringList& lines)
{
    QStringList taken;
    int labels = 0, breaks = 0;
    for (const QString& line : lines) {
        const LineKind kind = KindOf(line);
        // Each counter moves only for its own kind. The 499th label sees 498 and is taken, the
        // 500th sees 499 and is not; labels after a dropped break stay in the ninth column.
        if ((kind == LineKind::Label && labels++ < kMaxButtons)
            || (kind == LineKind::ColumnBreak && breaks++ < kMaxColumns - 1))
            taken << line;
    }
    return taken;
}

QRect ButtonRect(int x, int width, int row)
{
    const int top = kRowPitch * row + kTopMargin;
    // Both corners are inclusive, hence the -1: x 0, width 50, row 0 span 7 to 64 and 10 to 33, a
    // button of 58 by 24.
    return QRect(QPoint(x + kLeftMargin, top), QPoint(x + width + 15 - 1, top + kButtonHeight - 1));
}

} // namespace

PadLayout LayOutButtons(const QStringList& allLines, const std::function<int(const QString&)>& labelWidth)
{
    const QStringList lines = TakenLines(allLines);
    // First pass: the widest label of every column.
    QList<int> colWidth{0};
    for (const QString& line : lines)
        switch (KindOf(line)) {
        case LineKind::ColumnBreak: colWidth.append(0); break;
        case LineKind::Label: colWidth.last() = std::max(colWidth.last(), labelWidth(LabelOf(line))); break;
        case LineKind::Skip: break;
        }

    PadLayout layout;
    int column = 0, x = 0, row = 0, rows = 0;
    for (const QString& line : lines)
        switch (KindOf(line)) {
        case LineKind::ColumnBreak:
            // Adds the width of the column being left: after one 50 wide, x is 68.
            x += colWidth[column++] + kColumnGap;
            row = 0;
            break;
        case LineKind::Label:
            layout.buttons.append({LabelOf(line), ButtonRect(x, colWidth[column], row),
                                   kFirstButtonId + int(layout.buttons.size())});
            rows = std::max(rows, ++row);
            break;
        case LineKind::Skip: break;
        }
    layout.descriptions = int(layout.buttons.size());
    if (layout.buttons.isEmpty()) {
        colWidth[column] = kNoButtonsWidth;
        layout.buttons.append({kNoButtonsLabel, ButtonRect(x, kNoButtonsWidth, row), kFirstButtonId});
        rows = std::max(rows, row + 1);
    }

    int width = x + colWidth[column] + 33;
    if (width < 115)
        width = 155;
    // Three rows give 132, and 142 with the 10 added below; one row gives 78 and so takes 300.
    int height = kRowPitch * (rows + 1) + 24;
    if (height < 88)
        height = 300;
    layout.windowSize = QSize(width, height + 10);
    return layout;
}

QPoint DockPosition(const QRect& pad, const QRect& frame, const QRect& client)
{
    // Not QRect::right(), which is one pixel less than x plus width.
    const int frameRight = frame.x() + frame.width();
    if (client.x() + client.width() - frameRight > pad.width())
        return {frameRight, frame.y()};
    if (frame.x() - client.x() > pad.width())
        return {frame.x() - pad.width(), frame.y()};
    return client.topLeft();
}

} // namespace attributepad
