// A gage reading taken into the new subgroup: the next blank sample (or the
// field of the item group under way) or the named traceability field, the questions for an unreasonable value, the
// sounds, the automatic save of a full subgroup and the chain to the entry
// window of another characteristic.
#include "entry/view/SgrpView.h"

#include "charts/stats/ValueFormat.h"
#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/FrameDocuments.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "entry/formula/KeyboardSampleCheck.h"
#include "entry/formula/MultiReadingOptions.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "platform/serial/CCMSCommCtrl.h"
#include "platform/sound/Sound.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

namespace {

constexpr const char* kUnreasonableCaption = "Unreasonable Sample Value ...";
constexpr int kUnreasonableShownMs = 500;
constexpr int kPauseBeforeSaveMs = 100;

} // namespace

void CSgrpView::TakeGageSample(double value, const QString& text, bool formulaApplied, bool reasonable,
                               bool traceability, const QString& fieldName, const QString& fieldText, int* chained)
{
    m_LastKey = 0;
    *chained = 0;
    m_bTakingSample = true;
    if (m_bNewSubgroup)
        TakeIntoForm(value, text, formulaApplied, reasonable, traceability, fieldName, fieldText);
    m_bTakingSample = false;
    *chained = ChainToTaggedWindow() ? 1 : 0;
}

void CSgrpView::TakeIntoForm(double value, const QString& text, bool formulaApplied, bool reasonable,
                             bool traceability, const QString& fieldName, const QString& fieldText)
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    const QString upperFormula = doc.m_MathFormula.toUpper();
    const std::string format = doc.m_FmtSamps.toStdString();
    const QString formatted = QString::fromStdString(stats::FormatValue(format, value));
    const formula::MultiReadingOptions multi = formula::MultiReadingOptions::Read(upperFormula);
    bool accepted = reasonable;
    if (!reasonable && (upperFormula.contains("POPUP=WARN") || upperFormula.contains("POPUP=DENY"))) {
        QString message = "The Sample Value that was just received from\n\nthe Gage was UNREASONABLE based on\n\n"
                          "user-defined MIN and MAX values. \n\n\n     Value Received:  " + text;
        if (formulaApplied)
            message += "\n\n   Formula Result:  " + formatted;
        // A value that is not a number cannot be stored: no question for it.
        if (upperFormula.contains("POPUP=WARN") && std::isfinite(value)) {
            if (platform::MessageBox(message + "\n\n\nDo you want to USE this Sample Value anyway?", kUnreasonableCaption,
                                     platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL)
                != platform::IDYES)
                return;
            accepted = true;
        } else {
            platform::MessageBox(message + "\n\n\nThis Sample Value will be IGNORED.", kUnreasonableCaption,
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TASKMODAL);
            return;
        }
    }
    if (traceability) {
        for (int i = 0; i < doc.m_NumFields; ++i)
            if (SameName(doc.m_FieldName.value(i), fieldName)) {
                if (CSubgroupFieldEdit* edit = FieldEdit(i))
                    edit->SetWindowText(fieldText);
                break;
            }
        if (multi.ListOption())
            CombineReadingList(multi);
        return;
    }

    // A field holding an item of the group under way takes the next item.
    int k = -1;
    int lastAvailable = -1;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const CSubgroupFieldEdit* edit = FieldEdit(i);
        const QString shown = edit ? edit->GetWindowText() : QString();
        if (doc.m_FieldType.value(i) == "sample" && edit
            && (shown.isEmpty() || (multi.ItemOption() && shown.indexOf(u')') > 0))) {
            if (k < 0)
                k = i;
            lastAvailable = i;
        }
    }
    if (k < 0) {
        if (!multi.PairOption() || !TakeSecondReading(multi, value, formatted, accepted))
            platform::AfxMessageBox(
                QString::asprintf("Gage sample: %f NOT used!\nPerhaps there were no blank sample fields.", value));
        return;
    }
    CSubgroupFieldEdit* edit = FieldEdit(k);
    if (k < int(m_FieldAccepted.size()))
        m_FieldAccepted[std::size_t(k)] = 1;
    if (!accepted) {
        ShowUnreasonableBriefly(*edit, formatted);
        return;
    }
    MarkedReading marked = MarkReading(multi, value, formatted);
    edit->SetWindowText(marked.shown);
    // Painted with the next paint of the window: readings that come faster
    // than paints cost one paint, not one each.
    edit->update();
    viewport()->update();
    doc.m_LastSampleText = formatted;
    if (!multi.PairOption() && !multi.share) {
        int state = 0;
        DrawLimitMarker(k, marked.shown, &state);
        if (state > 0)
            platform::PlaySound("gage-oos.wav", platform::SND_SYNC);
    }
    if (!marked.itemSound)
        platform::PlaySound("gagesamp.wav", kSampleSound);
    if (multi.ItemOption() && CompleteItemGroup(multi, k))
        marked.pending = false;
    if (k == lastAvailable && !marked.pending)
        SaveFullSubgroup();
}

// "(U) " and the value for half a second; the field keeps what it held.
void CSgrpView::ShowUnreasonableBriefly(CSubgroupFieldEdit& edit, const QString& formatted)
{
    const QString kept = edit.GetWindowText();
    edit.SetWindowText(formula::kUnreasonableMark + formatted);
    edit.repaint();
    platform::PumpMessages(10, true);
    platform::Clock::Instance().Sleep(kUnreasonableShownMs);
    edit.SetWindowText(kept);
    edit.repaint();
    platform::PumpMessages(10, true);
}

void CSgrpView::SaveFullSubgroup()
{
    if (SpecialOptions().Has(options::keywords::kAutoSaveOff))
        return;
    m_GageSaveRefused = true;
    // The pause shows the full subgroup before the form clears; while the
    // gage's next record already waits nobody could see it, and it would
    // only hold the intake back.
    if (!platform::CCMSCommCtrl::AnyInputWaiting())
        platform::Clock::Instance().Sleep(kPauseBeforeSaveMs);
    platform::PlaySound("gagesgrp.wav", kSampleSound);
    NewSubgroup();
    platform::PumpMessages(0, true);
}

bool CSgrpView::GageSaveRefused() const
{
    if (!m_GageSaveRefused || !m_bNewSubgroup || !IsToggleChecked())
        return false;
    for (int i = 0; i < m_pQuorinDoc->m_NumFields; ++i) {
        const CSubgroupFieldEdit* edit = FieldEdit(i);
        if (m_pQuorinDoc->m_FieldType.value(i) == "sample" && edit && edit->GetWindowText().isEmpty())
            return false;
    }
    return true;
}

// "#CHAIN" and a code in this formula bring the entry window whose formula
// holds "#P" and the same code, in capitals, to the top.
bool CSgrpView::ChainToTaggedWindow()
{
    const QString formula = m_pQuorinDoc->m_MathFormula.toUpper();
    const qsizetype chain = formula.indexOf("#CHAIN");
    platform::FrameServices* frame = MainFrame();
    if (chain < 0 || !frame)
        return false;
    const QString code = formula.mid(chain + 6, 3);
    const int count = frame->CountChildWindows();
    const QList<QMdiSubWindow*> children = frame->ChildWindowsFromActive().mid(0, count);
    for (QMdiSubWindow* child : children) {
        if (child == frame->ActiveChildWindow() || frame->ViewKindOf(child) != platform::ChildViewKind::Entry)
            continue;
        const CQuorinDoc* doc = DocumentOfWindow(child);
        const qsizetype tag = doc ? doc->m_MathFormula.indexOf("#P") : -1;
        if (tag >= 0 && doc->m_MathFormula.mid(tag + 2, 3) == code) {
            child->show();
            child->raise();
            return true;
        }
    }
    return false;
}
