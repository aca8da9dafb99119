// The small arrows beside the sample fields whose value lies outside a
// specification limit: down below the lower limit, up above the upper one.
#include "entry/view/SgrpView.h"

#include "charts/DrawingRoutines.h"
#include "document/QuorinDoc.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/text/NumberText.h"

#include <QScrollBar>

namespace {

constexpr COLORREF kRed = 0x0000ff;
constexpr COLORREF kShade = 0xd0d0e0;

struct Segment {
    int x1, y1, x2, y2;
    COLORREF colour;
};

// The arrow of each state, relative to its point (x, y).
constexpr Segment kDownArrow[] = {
    {0, -3, 13, -3, kShade}, {1, -2, 12, -2, kRed}, {2, -1, 11, -1, kRed}, {3, 0, 10, 0, kRed},
    {4, 1, 9, 1, kRed},      {5, 2, 8, 2, kRed},    {6, 3, 7, 3, kRed},    {7, 3, 13, -3, platform::kBlack},
};
constexpr Segment kUpArrow[] = {
    {6, -3, 7, -3, kRed},   {5, -2, 8, -2, kRed},   {4, -1, 9, -1, kRed},
    {3, 0, 10, 0, kRed},    {2, 1, 11, 1, kRed},    {1, 2, 12, 2, kRed},
    {0, 3, 13, 3, platform::kBlack}, {-1, 3, 6, -4, kShade}, {0, 3, 7, -4, kShade},
};

// The state of a value against the limits; a blank text is inside.
int LimitState(const QString& text, const CQuorinDoc& doc, int state)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return state;
    const double v = platform::ReadNumber(value.toStdString());
    if (v < doc.m_LSL && doc.m_Unilateral != 1)
        state = 1;
    if (v > doc.m_USL && doc.m_Unilateral != 2)
        state = 2;
    return state;
}

} // namespace

// A value shown after a mark such as "(U) " is judged by the number after
// the mark. The arrow is drawn by the paint (from m_LimitMarker): outside a
// paint, a changed arrow's place is marked for painting. It is not painted
// at once, which would show a subgroup half filled in; the statistics line
// that follows a field's change paints it with the line.
void CSgrpView::DrawLimitMarker(int index, const QString& text, int* state)
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    if (doc.m_AttributeFlag == 1) {
        *state = 0;
        return;
    }
    const bool redraw = text == "REDRAW";
    const qsizetype close = text.indexOf(')');
    const QString value = redraw ? QString() : close >= 0 ? text.mid(close + 1) : text;
    *state = LimitState(value, doc, redraw ? *state : 0);

    // The paint's device context is offset by the scroll position already.
    const int x = m_EditX + m_SampleEditWidth + 9;
    const int y = (m_FontHeight * index * 3) / 2 + m_TopOffset + m_TopMargin + 8 + (*state == 1 ? 1 : 0);
    const bool known = index >= 0 && index < int(m_LimitMarker.size());
    const int before = known ? m_LimitMarker[index] : 0;
    if (known)
        m_LimitMarker[index] = *state;
    if (!m_pPaintDC) {
        if (before != *state) {
            // The up arrow's shading reaches one pixel left of the box.
            const QPoint scroll(std::max(horizontalScrollBar()->value(), 0),
                                std::max(verticalScrollBar()->value(), 0));
            viewport()->update(QRect(x - 1, y - 5, 16, 11).translated(-scroll));
        }
        return;
    }
    DrawBox(x, y - 4, x + 13, y + 4, -1, ButtonFaceColour(), 0, 0, 0, m_pPaintDC);
    auto draw = [&](const auto& segments) {
        for (const Segment& s : segments)
            DrawLine(x + s.x1, y + s.y1, x + s.x2, y + s.y2, s.colour, 1, platform::PS_SOLID, m_pPaintDC);
    };
    if (*state == 1)
        draw(kDownArrow);
    else if (*state == 2)
        draw(kUpArrow);
}

void CSgrpView::RefreshLimitMarkers()
{
    for (int i = 0; i < m_pQuorinDoc->m_NumFields; ++i)
        if (m_pQuorinDoc->m_FieldType.value(i) == "sample")
            if (CSubgroupFieldEdit* edit = FieldEdit(i)) {
                int state = 0;
                DrawLimitMarker(i, edit->GetWindowText(), &state);
            }
}
