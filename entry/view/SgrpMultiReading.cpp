// Samples built of several gage readings: the items of a group marked "a)"
// on in one field until the group completes, the first and second reading
// of a pair, and the named readings of a list combined into one sample.
#include "entry/view/SgrpView.h"

#include "charts/stats/ValueFormat.h"
#include "document/QuorinDoc.h"
#include "entry/formula/KeyboardSampleCheck.h"
#include "entry/formula/MultiReadingOptions.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/text/NumberText.h"

namespace {

// How long a completed group's last item and a pair's second reading stay
// on show before the sample replaces them.
constexpr int kReadingShownMs = 500;
// The mark in the field's text is itself the state: TakeSecondReading finds a waiting field by its
// leading "a)", so whatever changes this text also changes which pair is open.
const QString kFirstReadingMark = QStringLiteral("a)");
const QString kSecondReadingMark = QStringLiteral("b)");

// The running group lives in the document between readings. The formula functions work on this
// copy, and StoreItems must write it back or the change is lost.
formula::ItemGroup ItemsOf(const CQuorinDoc& doc)
{
    return {doc.m_EntryCount, doc.m_EntrySum, doc.m_EntryMin, doc.m_EntryMax,
            {doc.m_CapturedItem[0], doc.m_CapturedItem[1]}};
}

// Covers the same fields as ItemsOf; a field added to one must be added to the other.
void StoreItems(const formula::ItemGroup& items, CQuorinDoc& doc)
{
    doc.m_EntryCount = items.count;
    doc.m_EntrySum = items.sum;
    doc.m_EntryMin = items.smallest;
    doc.m_EntryMax = items.largest;
    doc.m_CapturedItem[0] = items.captured[0];
    doc.m_CapturedItem[1] = items.captured[1];
}

double NumberIn(const QString& text) { return platform::ReadNumber(text.toStdString()); }

} // namespace

// With both options set, the item mark goes in front of the pair mark, as in item mark, "a)",
// number. With neither, the formatted text comes back unchanged.
CSgrpView::MarkedReading CSgrpView::MarkReading(const formula::MultiReadingOptions& options, double value,
                                                const QString& formatted)
{
    MarkedReading marked{formatted};
    if (options.PairOption()) {
        marked.shown = kFirstReadingMark + marked.shown;
        marked.pending = true;
    }
    if (options.ItemOption()) {
        CQuorinDoc& doc = *m_pQuorinDoc;
        formula::ItemGroup items = ItemsOf(doc);
        // The mark is made from the count before this item is added, so the order with AddItem
        // matters.
        marked.shown = formula::ItemMark(items.count) + marked.shown;
        formula::AddItem(options, value, &items);
        StoreItems(items, doc);
        platform::PlaySound("gageitem.wav", kSampleSound);
        marked.pending = marked.itemSound = true;
    }
    return marked;
}

bool CSgrpView::CompleteItemGroup(const formula::MultiReadingOptions& options, int k)
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    formula::ItemGroup items = ItemsOf(doc);
    const std::optional<double> sample = formula::CompleteGroup(options, &items);
    // Stored before the result is looked at, so that what CompleteGroup did to the group is kept
    // whether or not a sample came out.
    StoreItems(items, doc);
    if (!sample)
        return false;
    platform::Clock::Instance().Sleep(kReadingShownMs);
    ShowCombinedSample(k, QString::fromStdString(stats::FormatValue(doc.m_FmtSamps.toStdString(), *sample)));
    return true;
}

// The field k must have an edit, as it is used here without a check. The repaint shows the sample
// at once instead of waiting for the event loop.
void CSgrpView::ShowCombinedSample(int k, const QString& text)
{
    CSubgroupFieldEdit* edit = FieldEdit(k);
    edit->SetWindowText(text);
    edit->repaint();
    viewport()->update();
    int state = 0;
    DrawLimitMarker(k, text, &state);
    platform::PlaySound("gagesamp.wav", kSampleSound);
}

// The first reading still waiting for its second takes this one; the
// reading that completes the last pair completes the subgroup.
bool CSgrpView::TakeSecondReading(const formula::MultiReadingOptions& options, double value,
                                  const QString& formatted, bool accepted)
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    // k is the first waiting field and lastFirst the last. With fields 3 and 5 waiting, this
    // reading goes to 3 and nothing is saved; the next finds k and lastFirst both 5 and saves the
    // subgroup.
    int k = -1, lastFirst = -1;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const CSubgroupFieldEdit* edit = FieldEdit(i);
        if (doc.m_FieldType.value(i) == "sample" && edit && edit->GetWindowText().startsWith(kFirstReadingMark)) {
            if (k < 0)
                k = i;
            lastFirst = i;
        }
    }
    if (k < 0)
        return false;
    CSubgroupFieldEdit* edit = FieldEdit(k);
    if (k < int(m_FieldAccepted.size()))
        m_FieldAccepted[std::size_t(k)] = 1;
    // Kept before the second reading overwrites it: the pair's result needs its number, and a
    // refused reading needs its text back.
    const QString first = edit->GetWindowText();
    edit->SetWindowText(QString(accepted ? "" : formula::kUnreasonableMark) + kSecondReadingMark + formatted);
    edit->repaint();
    viewport()->update();
    platform::Clock::Instance().Sleep(kReadingShownMs);
    // The restored text still begins with "a)", so the pair stays open and the next reading is
    // tried on the same field. The result is true because this reading has been dealt with.
    if (!accepted) {
        edit->SetWindowText(first);
        edit->repaint();
        return true;
    }
    // The mark is cut off before the number is read: "a)12.5" gives 12.5.
    const double sample = formula::PairResult(options, NumberIn(first.mid(kFirstReadingMark.size())), value);
    ShowCombinedSample(k, QString::fromStdString(stats::FormatValue(doc.m_FmtSamps.toStdString(), sample)));
    if (k == lastFirst)
        SaveFullSubgroup();
    return true;
}

// Reading1 to Reading4 into "Sample 1" (or the third field), saved at once.
void CSgrpView::CombineReadingList(const formula::MultiReadingOptions& options)
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    // A reading whose field is absent or empty stays without a value, which keeps it distinct from
    // a reading of 0; ListResult decides whether the rest make a sample.
    std::array<std::optional<double>, 4> readings;
    // Index 2 is the third field, used unless a field named "Sample 1" turns up in the loop; the
    // names are compared in upper case.
    int target = 2;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const QString name = doc.m_FieldName.value(i).toUpper();
        const CSubgroupFieldEdit* edit = FieldEdit(i);
        const QString text = edit ? edit->GetWindowText() : QString();
        for (int r = 0; r < 4; ++r)
            if (name == QStringLiteral("READING%1").arg(r + 1) && !text.isEmpty())
                readings[std::size_t(r)] = NumberIn(text);
        if (name == "SAMPLE 1")
            target = i;
    }
    const std::optional<double> sample = formula::ListResult(options, readings);
    CSubgroupFieldEdit* edit = FieldEdit(target);
    // Without a sample or a target edit nothing is shown or saved, and the readings stay in their
    // fields.
    if (!sample || !edit)
        return;
    edit->SetWindowText(QString::asprintf("%f", *sample));
    edit->repaint();
    platform::PlaySound("gagesamp.wav", kSampleSound);
    SaveFullSubgroup();
}
