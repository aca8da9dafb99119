/*
 * Turns the text typed into a sample field into a number, runs it through the characteristic's
 * formula, tests it against the formula's bounds and formats it for display. Check does this
 * without touching the form and returns what the caller has to show; Ask then puts up the box for
 * a result that was not reasonable. FormOperands supplies the values the formula asks for, reading
 * fields and open documents through callbacks at the moment of use, so they are current.
 */
#include "entry/formula/KeyboardSampleCheck.h"

#include "charts/stats/ValueFormat.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"

#include <cmath>

namespace formula {
namespace {

const char* const kUnreasonableCaption = "Unreasonable Sample Value ...";

double NumberIn(const QString& text)
{
    return platform::ReadNumber(text.toStdString());
}

std::string Upper(const QString& text)
{
    return options::UpperCased(text.toStdString());
}

} // namespace

KeyboardSampleSettings KeyboardSampleSettings::Of(const CQuorinDoc& doc)
{
    return {doc.m_MathFormula, doc.m_ApplyToKeyboard, doc.m_KBSamplePrefix, doc.m_FmtSamps};
}

FormOperands::FormOperands(QStringList fieldNames, FieldText fieldText, OpenDocuments documents)
    : m_FieldNames(std::move(fieldNames)), m_FieldText(std::move(fieldText)),
      m_Documents(std::move(documents))
{
}

double FormOperands::FieldValue(std::string_view upperName)
{
    // The name must already be upper case, since only the field's side is converted. The first
    // match wins, and an unknown name counts as 0.
    for (int i = 0; i < m_FieldNames.size(); ++i)
        if (Upper(m_FieldNames[i]) == upperName)
            return NumberIn(m_FieldText(i));
    return 0.0;
}

double FormOperands::TaggedSample(std::string_view key)
{
    const std::string tag = "#P" + std::string(key);
    double operand = 0.0;
    // The loop does not stop at a match: when several documents carry the tag, the last in window
    // order supplies the operand. Without a match it is 0.
    for (const CQuorinDoc* doc : m_Documents())
        if (Upper(doc->m_MathFormula).find(tag) != std::string::npos)
            operand = NumberIn(doc->m_LastSampleText);
    return operand;
}

// m_Formula is built from m_Settings, which therefore has to stay declared before it. The operands
// are held by reference and must outlive the check.
KeyboardSampleCheck::KeyboardSampleCheck(KeyboardSampleSettings settings, FormulaOperands& operands)
    : m_Settings(std::move(settings)), m_Formula(m_Settings.mathFormula.toStdString()), m_Operands(operands)
{
}

KeyboardSampleResult KeyboardSampleCheck::Check(const QString& text, bool accepted) const
{
    using Step = KeyboardSampleResult::Step;
    KeyboardSampleResult r;
    r.typed = text;
    if (text.isEmpty()) {
        r.clearAccepted = true;
        accepted = false;
    }
    // This must come before the number is read, or a marked text such as "(U) 3.00" would be
    // evaluated as a new entry.
    if (text.contains(u')')) {
        r.step = Step::Untouched;
        return r;
    }
    if (text.isEmpty() || text == m_Settings.kbSamplePrefix) {
        r.step = Step::Empty;
        r.shown = text;
        return r;
    }
    r.step = Step::Checked;
    double v = NumberIn(text);
    // The bounds test the transformed value: typing 2 under "*3 MAX=5" gives 6, which is
    // unreasonable although 2 is not.
    if (m_Settings.applyToKeyboard != 0 && !accepted) {
        const FormulaResult f = m_Formula.Apply(v, m_Operands);
        v = f.value;
        r.applied = f.applied;
        r.reasonable = m_Formula.IsReasonable(v);
    }
    // Tested outside the branch above, so even an accepted value is refused when it is not finite.
    r.finite = std::isfinite(v);
    r.reasonable = r.reasonable && r.finite;
    r.result = QString::fromStdString(stats::FormatValue(m_Settings.fmtSamps.toStdString(), v));
    r.shown = r.reasonable ? r.result : kUnreasonableMark + r.result;
    return r;
}

UnreasonableAnswer KeyboardSampleCheck::Ask(const KeyboardSampleResult& r) const
{
    const Popup popup = m_Formula.PopupMode();
    if (popup == Popup::None)
        return UnreasonableAnswer::NoPopup;
    QString message = "The Sample Value that was just entered on\n\nthe Keyboard was UNREASONABLE based on\n\n"
                      "user-defined MIN and MAX values. \n\n\n     Value Entered:  " + r.typed;
    if (r.applied)
        message += "\n\n   Formula Result:  " + r.result;
    // An infinite or NaN value skips the question even under WARN and falls through to the
    // refusal, so UseAnyway cannot be returned for it.
    if (popup == Popup::Warn && r.finite) {
        const int answer = platform::MessageBox(message + "\n\n\nDo you want to USE this Sample Value anyway?",
                                                kUnreasonableCaption,
                                                platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL);
        return answer == platform::IDYES ? UnreasonableAnswer::UseAnyway : UnreasonableAnswer::Ignore;
    }
    platform::MessageBox(message + "\n\n\nThis Sample Value will be IGNORED.", kUnreasonableCaption,
                         platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TASKMODAL);
    return UnreasonableAnswer::Ignore;
}

} // namespace formula
