/*
 * Carries one matched gage reading into a guest's entry form and, once the guests of that record
 * were tried, tells the user how it went. For each guest the target form is looked up first, then
 * the reading is checked for storability, put through formula, parity and bounds, and handed over,
 * with the columns of a port-7 line tried before the sample itself. The lookups and checks leave
 * their results in four counters that add up over all guests of a record. ReportRecord turns these
 * into one status text and sets them back to zero, so it has to run once after each record, or the
 * next report mixes two records.
 */
#include "entry/gage/GageDeliveryImpl.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "entry/formula/KeyboardSampleCheck.h"
#include "entry/formula/SampleFormula.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/view/SgrpView.h"
#include "platform/db/DbError.h"
#include "platform/sound/Sound.h"
#include "platform/text/NumberText.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr const char* kStatusPrefix = "For Help, press F1   ";

// The form in the active child window; its own flag follows activation.
bool IsActive(const CSgrpView& form)
{
    // Without a frame there is no active child window to compare with, and the form's own flag
    // alone decides.
    const platform::FrameServices* frame = platform::Frame();
    const QMdiSubWindow* active = frame ? frame->ActiveChildWindow() : nullptr;
    return form.m_bActive || (active && active->widget() == &form);
}

bool HasHotOption(const options::OptionText& specialOptions)
{
    return specialOptions.Has("HOTWINDOW") || specialOptions.Has("HOTCOM1") || specialOptions.Has("HOTCOM2");
}

// Whether a form in New mode of the guest's document qualifies under the
// HOT options to take the guest's reading.
bool IsHot(const CommGuest& guest, const CSgrpView& form, const options::OptionText& specialOptions)
{
    // Without a HOT option every form qualifies; with one, the active form does. A port 1 or 2
    // guest is freed from that when neither its own HOTCOM option nor HOTWINDOW is set: under
    // HOTCOM2 alone, port 1 may use an inactive form, while port 2 and port 7 need the active one.
    const bool hotWindow = specialOptions.Has("HOTWINDOW");
    return !HasHotOption(specialOptions) || IsActive(form)
           || (guest.m_Port == 1 && !specialOptions.Has("HOTCOM1") && !hotWindow)
           || (guest.m_Port == 2 && !specialOptions.Has("HOTCOM2") && !hotWindow);
}

// A form whose fields are made: one that can take a reading.
bool IsBuilt(const CSgrpView* form)
{
    // The first edit stands for all of them: an empty list or a null first entry means the fields
    // are not there yet.
    return form && !form->m_pFieldEdits.empty() && form->m_pFieldEdits.front();
}

options::OptionText SpecialOptions()
{
    // Built anew from the shared state on each call, so a changed option counts from the next call
    // on.
    return options::OptionText(SharedState().m_SpecialOptions.toStdString());
}

} // namespace

void GageDeliveryImpl::Trace(const QString& text)
{
    // Once the trace box returns false, tracing is switched off in the manager itself, so the
    // remaining messages of this record are silent too.
    if (m_Manager.m_Trace && !CCommManagerDlg::RecordTraceBox(text))
        m_Manager.m_Trace = false;
}

// The last form of the guest's document that qualifies under the HOT options.
CSgrpView* GageDeliveryImpl::TargetView(const CommGuest& guest)
{
    const options::OptionText specialOptions = SpecialOptions();
    CSgrpView* target = nullptr;
    int number = 0;
    for (CView* view : guest.m_pDoc->Views()) {
        auto* form = dynamic_cast<CSgrpView*>(view);
        const bool built = IsBuilt(form);
        // Each view of the document gets a number in the trace, also one that is no entry form,
        // for which the cast gives null and the text says NOT.
        Trace(QString::asprintf(built ? "Subgroup view in window %d: YES!" : "Subgroup view in window %d: NOT!",
                                ++number));
        if (!built || !form->m_bNewSubgroup)
            continue;
        // Counted before the HOT test, so that the report can tell "no form in New mode" from
        // "none of them was hot".
        ++m_ViewsInNewMode;
        if (IsHot(guest, *form, specialOptions)) {
            ++m_HotHits;
            // A later hit replaces an earlier one, yet each raises the counter: with two
            // qualifying forms the second gets the reading and m_HotHits grows by 2.
            target = form;
        }
    }
    return target;
}

gage::Delivery GageDeliveryImpl::Deliver(CommGuest& guest, const gage::GageReading& reading)
{
    if (!guest.m_pDoc)
        return gage::Delivery::None;
    CSgrpView* target = TargetView(guest);
    if (!target)
        return gage::Delivery::None;
    CQuorinDoc& doc = *guest.m_pDoc;
    const formula::SampleFormula formula(guest.m_MathFormula.toStdString());
    double value = reading.value;
    bool applied = false;
    bool reasonable = true;
    // A sample text that does not begin with a number holds no reading: it
    // is unreasonable, whatever digits follow other characters.
    const bool number = reading.traceability || gage::StartsWithNumber(reading.text);
    // Must come before the parity toggle below: a refused reading neither flips it nor counts as
    // reasonable or unreasonable.
    if (RefusedWithBox(doc, reading))
        return gage::Delivery::Delivered;
    if (!number) {
        // The form is still handed the text, with NaN as its value. The formula is skipped, so the
        // parity toggle does not move either.
        value = std::numeric_limits<double>::quiet_NaN();
        reasonable = false;
    } else if (!reading.traceability && doc.m_ApplyToGage) {
        formula::FormOperands operands = target->Operands();
        const formula::FormulaResult result = formula.Apply(value, operands);
        value = result.value;
        applied = result.applied;
        // The toggle belongs to the document and flips with each number that gets here, whether or
        // not ODD or EVEN is set. Starting from 0, the first reading makes it 1, which ODD keeps
        // and EVEN drops; the second makes it 0, the other way round. A dropped reading leaves
        // before the counters below are raised.
        doc.m_GageRecordToggle = (doc.m_GageRecordToggle + 1) % 2;
        if ((formula.Text().Has("ODD") && doc.m_GageRecordToggle == 0)
            || (formula.Text().Has("EVEN") && doc.m_GageRecordToggle == 1))
            return gage::Delivery::None;
        // Bounds are tested on the value the formula gave, not on the raw one; where the document
        // does not apply the formula to gage readings, no bounds are tested.
        reasonable = formula.IsReasonable(value);
    }
    if (!reasonable)
        Trace(QString::asprintf("NOT reasonable: %f is not within %f and %f", value,
                                formula.Min().value_or(-1.0e300), formula.Max().value_or(1.0e300)));
    else
        Trace(reading.traceability ? "Traceability Info was Found." : "It is reasonable");
    ++(reasonable ? m_Reasonable : m_Unreasonable);

    // When a column chained, the sample of this line is not handed to the form any more.
    if (reading.port == 7 && HandOverColumns(*target, reading))
        return gage::Delivery::Chained;
    const QString text = QString::fromStdU32String(reading.text);
    int chained = 0;
    target->TakeGageSample(value, text, applied, reasonable, reading.traceability,
                           QString::fromStdU32String(reading.fieldName), text, &chained);
    return chained ? gage::Delivery::Chained : gage::Delivery::Delivered;
}

bool GageDeliveryImpl::RefusedWithBox(CQuorinDoc& doc, const gage::GageReading& reading)
{
    const QString record = QString::fromStdU32String(reading.record);
    if (!reading.traceability) {
        // Infinity and NaN are caught here, before the formula sees them.
        if (std::isfinite(reading.value))
            return false;
        platform::AfxMessageBox(
            QString("Gage sample: %1 NOT used!\nIts value is not a number that can be stored.").arg(record));
        return true;
    }
    const QString field = QString::fromStdU32String(reading.fieldName);
    const QString text = QString::fromStdU32String(reading.text);
    std::vector<platform::db::ColumnDef> columns;
    try {
        columns = doc.m_Database.Columns(StoredTableName(doc.m_CurrentChar).toStdString());
    } catch (const platform::db::DbException&) {
        return false; // no table: the save says so
    }
    // Field names are compared without regard to case, and lengths in whole characters, not UTF-16
    // units, so a character outside the basic plane counts once. In a column of size 50, a text of
    // 50 passes and one of 51 is refused.
    for (const platform::db::ColumnDef& column : columns) {
        if (column.type != platform::db::JetType::Text || QString::fromStdString(column.name).toUpper() != field.toUpper()
            || text.toUcs4().size() <= column.size)
            continue;
        platform::AfxMessageBox(QString("Gage sample: %1 NOT used!\nThe field '%2' holds at most %3 characters.")
                                    .arg(record, QString::fromStdString(column.name))
                                    .arg(column.size));
        return true;
    }
    return false;
}

bool GageDeliveryImpl::AnyFileDataForm(const std::function<bool(const CommGuest&, const CSgrpView&)>& test) const
{
    // Stops at the first form that passes. Forms are handed to the test even if their fields are
    // not made, so a test that needs them has to ask for that itself.
    for (int i = 0; i < m_Manager.m_GuestCount; ++i) {
        const CommGuest& guest = m_Manager.m_GuestList[std::size_t(i)];
        if (guest.m_Port != 7 || !guest.m_pDoc)
            continue;
        for (CView* view : guest.m_pDoc->Views())
            if (const auto* form = dynamic_cast<CSgrpView*>(view); form && test(guest, *form))
                return true;
    }
    return false;
}

bool GageDeliveryImpl::HoldsFileData()
{
    return AnyFileDataForm([](const CommGuest&, const CSgrpView& form) { return form.GageSaveRefused(); });
}

// A form that would take a reading now: built, in New mode and, under a HOT
// option, the active one.
bool GageDeliveryImpl::FileDataFormReady()
{
    const options::OptionText specialOptions = SpecialOptions();
    // The same conditions as in TargetView, but without touching the counters, so asking between
    // records does not disturb the next report.
    return AnyFileDataForm([&](const CommGuest& guest, const CSgrpView& form) {
        return form.m_bNewSubgroup && IsBuilt(&form) && IsHot(guest, form, specialOptions);
    });
}

bool GageDeliveryImpl::HandOverColumns(CSgrpView& view, const gage::GageReading& reading)
{
    struct Column {
        const char* keyword;
        int width;
        const char* field;
    };
    static constexpr std::array<Column, 3> kColumns{{
        {"FILEDATADATE=", 10, "Date"},
        {"FILEDATADATE8=", 8, "Date"},
        {"FILEDATATIME=", 11, "Time"},
    }};
    const std::string options = SpecialOptions().Upper();
    const QString record = QString::fromStdU32String(reading.record);
    for (const Column& column : kColumns) {
        // The equals sign is part of the keyword, which keeps FILEDATADATE= from being found
        // inside FILEDATADATE8=.
        const std::size_t at = options.find(column.keyword);
        if (at == std::string::npos)
            continue;
        const int c = platform::ReadInteger(std::string_view(options).substr(at + std::strlen(column.keyword), 3));
        // Columns count from 1 and anything lower is taken as 1. A value of 12 after FILEDATADATE=
        // takes characters 12 to 21 of the line; a line that ends earlier gives a shorter or empty
        // text.
        const QString text = record.mid(std::max(c, 1) - 1, column.width);
        int chained = 0;
        view.TakeGageSample(0.0, text, false, true, true, column.field, text, &chained);
        // The columns after the one that chained are not handed over.
        if (chained)
            return true;
    }
    return false;
}

void GageDeliveryImpl::ReportRecord(const gage::RecordOutcome& outcome)
{
    const options::OptionText specialOptions = SpecialOptions();
    // A DP3 header or dropped record gets no result text and no sound, but the counters are still
    // reset at the end.
    if (!outcome.dp3Header && !outcome.dp3Dropped) {
        const char* sound = nullptr;
        const char* text = "Gage Sample Received.";
        // The tests follow the order of the delivery, so the first stage that stopped the record
        // names the error. One reasonable reading among several guests is enough for the record to
        // count as received.
        if (outcome.matched == 0) {
            sound = "extrarec.wav";
            text = "Last Gage Error: No Window for this Gage ID.";
        } else if (m_ViewsInNewMode == 0) {
            sound = "nonewfnd.wav";
            text = "Last Gage Error: SG Window not in New Mode.";
        } else if (HasHotOption(specialOptions) && m_HotHits == 0) {
            sound = "nohotfnd.wav";
            text = "Last Gage Error: No 'HotWindow' was highlighted.";
        } else if (m_Unreasonable > 0 && m_Reasonable == 0) {
            sound = "unreas.wav";
            text = "Last Gage Error: Sample was unreasonable.";
        }
        if (sound)
            platform::PlaySound(sound, platform::SND_ASYNC);
        platform::SetStatusText(QString(kStatusPrefix) + text);
        // A line of the gage text file is used up once taken: one that no
        // form took is named, so that the user can enter it by hand.
        if (outcome.port == 7 && (outcome.matched == 0 || m_HotHits == 0))
            platform::AfxMessageBox(QString("Gage sample: %1 NOT used!\nNo entry window in New mode takes this line of "
                                            "FILEDATA.TXT.")
                                        .arg(QString::fromStdU32String(outcome.record)));
    }
    // Comes last, so under this option the record's text replaces the result text set above.
    if (specialOptions.Has("SHOWGAGEREC"))
        platform::SetStatusText("Gage Record: [" + QString::fromStdString(gage::ShownBlanks(outcome.record)) + "]");
    m_ViewsInNewMode = m_HotHits = m_Reasonable = m_Unreasonable = 0;
}
