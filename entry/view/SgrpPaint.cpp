// Painting the form: the field labels with their dot leaders and colons,
// the statistics line and the resize hint; and the colours of the field
// edits by mode.
#include "entry/view/SgrpView.h"

#include "charts/DrawingRoutines.h"
#include "document/QuorinDoc.h"
#include "entry/view/AttributePadLink.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/draw/PainterDC.h"
#include "platform/ui/FrameServices.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

using platform::RGB;

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
// ApplyFieldColours compares the toggle's text with this caption to tell a new subgroup from an
// edited one, so the two must stay identical.
const QString kNewCaption = QStringLiteral("Enter New Subgroup");

// The words are in capitals because they are looked up in the text from UpperOptions.
struct KeywordColour {
    const char* word;
    COLORREF colour;
};

// Tested in this order: the last keyword present wins.
constexpr KeywordColour kEditColours[] = {{"SGTEXTCOLOREDIT=RED", RGB(255, 0, 0)},
                                          {"SGTEXTCOLOREDIT=BLUE", RGB(0, 0, 192)},
                                          {"SGTEXTCOLOREDIT=GREEN", RGB(0, 160, 0)},
                                          {"SGTEXTCOLOREDIT=BLACK", RGB(0, 0, 0)}};
constexpr KeywordColour kNewColours[] = {{"SGTEXTCOLORNEW=RED", RGB(255, 0, 0)},
                                         {"SGTEXTCOLORNEW=BLUE", RGB(0, 0, 192)},
                                         {"SGTEXTCOLORNEW=GREEN", RGB(0, 160, 0)},
                                         {"SGTEXTCOLORNEW=BLACK", RGB(0, 0, 0)}};

template <std::size_t N>
COLORREF ColourByKeyword(const QString& options, const KeywordColour (&table)[N], COLORREF colour)
{
    // The loop does not stop at a match: with both RED and BLUE in the options, the later BLUE is
    // returned. With no keyword the colour passed in comes back.
    for (const KeywordColour& entry : table)
        if (options.contains(entry.word))
            colour = entry.colour;
    return colour;
}

// The label of field `name` with the sample label option applied.
QString FieldLabel(const QString& name, int dateStyle, const QString& sampleLabel)
{
    if (name == "Date") {
        static const char* const orders[] = {"Date (m/d/y)", "Date (d/m/y)", "Date (y/m/d)"};
        // A style outside 0 to 2 falls back to month first, as TakeShownDate does when it reads
        // the date.
        return orders[dateStyle >= 0 && dateStyle <= 2 ? dateStyle : 0];
    }
    if (sampleLabel.isEmpty())
        return name;
    // A label without ## renames the first sample only.
    if (!sampleLabel.contains("##"))
        return name == "Sample 1" ? sampleLabel : name;
    // The sample's number follows the 7 characters of "Sample ", so "Bore ##" turns "Sample 3"
    // into "Bore 3".
    if (name.startsWith("Sample "))
        return QString(sampleLabel).replace("##", name.mid(7));
    return name;
}

// The text between SAMPLE1= and the next comma, in its own case; empty
// without the option or without the comma.
QString SampleLabel(const QString& specialInst)
{
    // Only the search uses the upper-case copy; the label itself is cut from the original.
    const qsizetype start = specialInst.toUpper().indexOf("SAMPLE1=");
    if (start < 0)
        return {};
    // Skips the 8 characters of SAMPLE1=. In "sample1=Bore ##,X" the label runs from 8 to the
    // comma at 15, giving "Bore ##".
    const qsizetype from = start + 8;
    const qsizetype comma = specialInst.indexOf(',', from);
    return comma < 0 ? QString() : specialInst.mid(from, comma - from);
}

} // namespace

void CSgrpView::paintEvent(QPaintEvent*)
{
    // The origin moves against the scroll, so everything below draws in form coordinates: scrolled
    // down by 40, a label at y 100 appears at 60.
    platform::WidgetDC dc(viewport(),
                          QPoint(-std::max(horizontalScrollBar()->value(), 0), -std::max(verticalScrollBar()->value(), 0)));
    OnDraw(&dc);
}

void CSgrpView::OnDraw(platform::DeviceContext* dc)
{
    // The arrows and the statistics line draw on it while the paint runs.
    const QScopedValueRollback paintDC(m_pPaintDC, dc);
    CQuorinDoc& doc = *m_pQuorinDoc;
    // An empty characteristic opens straight into entering a new subgroup. The test of
    // m_bNewSubgroup keeps later paints from starting it again over what is being typed.
    if (doc.m_NumSgs == 0 && !m_bNewSubgroup) {
        m_pToggle->setChecked(false);
        NewSubgroup();
    }
    platform::FrameServices* frame = MainFrame();
    if (auto* pad = frame ? dynamic_cast<CAttributePadLink*>(frame->AttributePad(platform::FrameServices::ToolWindowUse::IfMade)) : nullptr)
        pad->TakeCharacteristicFile(&doc);

    const COLORREF textColour = FormTextColour();
    const platform::Font font = DrawingFont();
    // Both counts are rebuilt in every paint, and each label's height follows from the rows
    // counted before it.
    m_LabelRows = 0;
    m_ExtraRows = 0;
    // At least 1, because the dot count below divides by it.
    const int d = std::max(dc->TextExtent(".", font).width(), 1);
    const QString sampleLabel = SampleLabel(doc.m_SpecialInst);
    const int dateStyle = DateStyle();
    const int r = RowHeight();

    for (int i = 0; i < doc.m_NumFields; ++i) {
        const QString name = doc.m_FieldName.value(i);
        const QString label = FieldLabel(name, dateStyle, sampleLabel);
        // With a column of 200, a label of 80 and dots 4 wide, (200 - 80 - 2) / 4 gives 29 dots. A
        // label too wide for the column gives none or a negative count, and the leader is skipped.
        const int dots = (m_LabelColumnWidth - dc->TextExtent(label, font).width() - d / 2) / d;
        const int y = m_TopOffset + m_TopMargin + 6 + (m_LabelRows + m_ExtraRows) * r + (name == "Invalidated" ? 3 : 0);
        // A Desc_# field draws no label or colon and adds no row, so the next field keeps the same
        // height. A Count_# field goes without label and dots but has its colon and row.
        const bool description = name.startsWith("Desc_#");
        if (!description && !name.startsWith("Count_#")) {
            dc->Text(m_LabelX, y, label, font, textColour, platform::kTransparentBack);
            // Placed from the right, so that leaders of any length end 14 before the edits, just
            // ahead of the colon.
            if (dots > 0)
                dc->Text(m_EditX - dots * d - 14, y, QString(dots, '.'), font, textColour, platform::kTransparentBack);
        }
        if (!description) {
            dc->Text(m_EditX - 12, y, ":", font, textColour, platform::kTransparentBack);
            ++m_LabelRows;
            // The part of the format before the comma is the field's width. A width of 21 to 40
            // takes one extra row and more than 40 takes two; an empty or unreadable width counts
            // as 0 and takes none.
            const int w = doc.m_FieldFormat.value(i).section(',', 0, 0).toInt();
            m_ExtraRows += w > 40 ? 2 : w > 20 ? 1 : 0;
        }
        if (doc.m_AttributeFlag == 0 && doc.m_FieldType.value(i) == "sample") {
            // The marker list may be shorter than the field list; a field beyond its end is drawn
            // with state 0.
            int state = i < int(m_LimitMarker.size()) ? m_LimitMarker[i] : 0;
            DrawLimitMarker(i, "REDRAW", &state);
        }
    }
    if (!m_bNewSubgroup) {
        // The number of subgroups may have dropped since the last move. A new subgroup is exempt,
        // as it has no stored index yet.
        m_CurrentSubgroup = std::min(m_CurrentSubgroup, doc.m_NumSgs - 1);
        RefreshLimitMarkers();
    }
    // As m_pPaintDC is set here, mode 2 draws the line at once instead of asking for a repaint.
    // The pointers may be null because only mode 1 writes through them.
    ShowSubgroupStatistics(2, nullptr, nullptr);
    // The button row stands where the scroll put it; the hint is drawn
    // on the scrolled form, below the row.
    TextOutSimple("(Hint: Right Click to Resize)", 33,
                  m_ButtonRowBottom + std::max(verticalScrollBar()->value(), 0) + 25, platform::kBlack,
                  platform::kTransparentBack, ScreenFont(), m_FontHeight, dc);
}

// OnDraw and DrawStatisticsLine both measure and draw with this font, so the computed dots and
// centring fit the text on screen.
platform::Font CSgrpView::DrawingFont() const
{
    return {m_Font.family(), m_FontHeight, platform::FW_BOLD};
}

COLORREF CSgrpView::ButtonFaceColour() const
{
    return platform::ToColorRef(palette().color(QPalette::Button));
}

COLORREF CSgrpView::FormTextColour() const
{
    const COLORREF face = ButtonFaceColour();
    using namespace platform;
    // Navy text would vanish on a navy face. A face of (0, 0, 128) passes all four tests and gets
    // white; blue must lie between 109 and 147, with red and green below 20.
    return GetRValue(face) < 20 && GetGValue(face) < 20 && GetBValue(face) > 108 && GetBValue(face) < 148
               ? platform::kWhite
               : kNavy;
}

// The colours come from the toggle's check state and caption, so both must be set before this is
// called.
void CSgrpView::ApplyFieldColours()
{
    const QString options = UpperOptions();
    COLORREF text = kNavy, back = kSilver;
    if (m_pToggle->isChecked()) {
        back = platform::kWhite;
        // Without a keyword, a new subgroup is typed in blue and an edited one in red.
        text = m_pToggle->text() == kNewCaption ? ColourByKeyword(options, kNewColours, RGB(0, 0, 192))
                                                : ColourByKeyword(options, kEditColours, RGB(255, 0, 0));
    }
    for (CSubgroupFieldEdit* edit : m_pFieldEdits) {
        if (!edit)
            continue;
        QPalette palette = edit->palette();
        // All three groups are set so that an edit keeps its colours when it is disabled or its
        // window is inactive.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Text, platform::ToQColor(text));
            palette.setColor(group, QPalette::Base, platform::ToQColor(back));
        }
        edit->setPalette(palette);
    }
}
