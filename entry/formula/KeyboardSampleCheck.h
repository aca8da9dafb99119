#pragma once
// The check of a typed sample when the user leaves a sample field of the
// entry form: the characteristic's formula may transform the value, its MIN=
// and MAX= decide whether it is reasonable, and it is formatted with the
// sample format.
//
// The form calls it in two steps:
//   1. r = Check(text, accepted). Untouched: the field holds a marked value
//      such as "(U) 3.00"; the focus-loss handler stops here. Otherwise the
//      field gets r.shown and is repainted, the limit marker is drawn for
//      r.result, and kOutOfSpecSound is played when the marker reports a value
//      outside a tolerance limit and the field was not accepted yet. When
//      r.step is Checked the document's m_LastSampleText becomes r.result. A
//      text that was empty clears the field's accepted flag (r.clearAccepted).
//   2. When r.reasonable is false: after kUnreasonableShowMs the field is
//      emptied, repainted and given the focus, messages are pumped, and
//      Ask(r) says what follows: NoPopup (the marker is cleared, the field
//      stays empty), UseAnyway (the field gets r.result, the focus moves on,
//      the marker is drawn for r.result) or Ignore (the field stays empty
//      with the focus, the marker is cleared).
#include "entry/formula/SampleFormula.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CQuorinDoc;

namespace formula {

inline constexpr const char* kOutOfSpecSound = "keyb-oos.wav";
inline constexpr int kUnreasonableShowMs = 500;
inline constexpr const char* kUnreasonableMark = "(U) ";

// What the check reads of the characteristic.
struct KeyboardSampleSettings {
    QString mathFormula;      // [Math Formula] as stored
    int applyToKeyboard = 0;  // [ApplyToKeyboard]: typed samples go through the formula
    QString kbSamplePrefix;   // a field holding only this counts as empty
    QString fmtSamps;         // the sample format ("%7.2f"; empty: "%f")

    static KeyboardSampleSettings Of(const CQuorinDoc& doc);
};

struct KeyboardSampleResult {
    enum class Step {
        Untouched, // the text holds ")": nothing of the handler runs further
        Empty,     // empty or only the prefix: kept as it is, marker cleared
        Checked,   // a value was read, formatted and checked
    };
    Step step = Step::Empty;
    bool clearAccepted = false;
    QString typed;            // the text as the user left it
    QString result;           // the formatted value; empty unless Checked
    QString shown;            // what the field shows first
    bool reasonable = true;
    bool applied = false;     // the formula changed the value
    bool finite = true;       // the value is a number that can be stored
};

enum class UnreasonableAnswer { NoPopup, UseAnyway, Ignore };

// The operands of the entry form: its fields by name, and the open
// characteristics in window order for "{" tags.
class FormOperands : public FormulaOperands {
public:
    using FieldText = std::function<QString(int index)>;
    using OpenDocuments = std::function<QList<const CQuorinDoc*>()>;

    // `documents` gives the open characteristics in window order, from the
    // active window on.
    FormOperands(QStringList fieldNames, FieldText fieldText, OpenDocuments documents);

    double FieldValue(std::string_view upperName) override;
    double TaggedSample(std::string_view key) override;

private:
    QStringList m_FieldNames;
    FieldText m_FieldText;
    OpenDocuments m_Documents;
};

class KeyboardSampleCheck {
public:
    KeyboardSampleCheck(KeyboardSampleSettings settings, FormulaOperands& operands);

    // `accepted`: the field's entry of the form's accepted flags; an accepted
    // value is only reformatted, never transformed or checked again.
    KeyboardSampleResult Check(const QString& text, bool accepted) const;

    // The question or notice for an unreasonable value, by the formula's
    // POPUP= word. A value that is not a finite number is only ever refused.
    UnreasonableAnswer Ask(const KeyboardSampleResult& r) const;

private:
    KeyboardSampleSettings m_Settings;
    SampleFormula m_Formula;
    FormulaOperands& m_Operands;
};

} // namespace formula
