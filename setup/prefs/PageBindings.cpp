/*
 * Turns each bound control into a pair of closures, one that shows the field and one that takes it
 * back, kept in m_bindings in the order of the calls. Binding sets the typing limits at once but
 * moves no value; Load and Store do that later by running the closures. They hold a pointer to the
 * control or page and a reference to the field, so both have to outlive the last Load or Store.
 */
#include "setup/prefs/PageBindings.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using platform::Control;

void PageBindings::Text(int id, QString& field, int limit)
{
    // The limit goes in twice: Checked restricts typing with it, and the closure passes it on for
    // the check when the text is taken.
    Checked(id, field, limit, [limit](QLineEdit* edit) { return platform::TakeText(edit, limit); });
}

void PageBindings::Digits(int id, QString& field, int limit)
{
    // Text makes the one binding of this edit; the next line adds a restriction to the same
    // control and no second binding.
    Text(id, field, limit);
    platform::LimitDigits(Control<QLineEdit>(m_page, id), limit);
}

void PageBindings::Checked(int id, QString& field, int limit, TakeFunction take)
{
    // The control is looked up while binding, not while loading, so it must exist on the page
    // before its field is bound.
    auto* edit = Control<QLineEdit>(m_page, id);
    platform::LimitText(edit, limit);
    m_bindings.push_back({[edit, &field] { edit->setText(field); },
                          [edit, &field, take] {
                              // An empty optional means refused: the field keeps its old value and
                              // the false result stops Store.
                              const std::optional<QString> value = take(edit);
                              if (value)
                                  field = *value;
                              return value.has_value();
                          }});
}

// The two limits work apart: `limit` bounds the characters typed, the range is checked when the
// value is taken. With limit 3 and a range of 0 to 100, "999" can be typed but does not reach the
// field.
void PageBindings::Number(int id, int& field, int limit, int minimum, int maximum)
{
    auto* edit = Control<QLineEdit>(m_page, id);
    platform::LimitText(edit, limit);
    m_bindings.push_back({[edit, &field] { platform::ShowInteger(edit, field); },
                          [edit, &field, minimum, maximum] {
                              const std::optional<int> value = platform::TakeInteger(edit, minimum, maximum);
                              if (value)
                                  field = *value;
                              return value.has_value();
                          }});
}

void PageBindings::MultiLine(int id, QString& field, int limit)
{
    auto* edit = Control<platform::MultiLineEdit>(m_page, id);
    edit->SetLimitText(limit);
    m_bindings.push_back({[edit, &field] { edit->SetText(field); },
                          [edit, &field, limit] {
                              const std::optional<QString> value = platform::TakeText(edit, limit);
                              if (value)
                                  field = *value;
                              return value.has_value();
                          }});
}

void PageBindings::Flag(int id, int& field)
{
    auto* box = Control<QCheckBox>(m_page, id);
    m_bindings.push_back({[box, &field] { box->setChecked(field != 0); },
                          [box, &field] {
                              // Loading shows a check for a nonzero field, but storing writes 1 or
                              // 0, so a field of 2 comes back as 1.
                              field = box->isChecked() ? 1 : 0;
                              return true;
                          }});
}

void PageBindings::Radio(int first, int count, int& field)
{
    // Copied to a local so that the closures hold the page itself and not `this`. The buttons are
    // reached through the page and their id range at each call.
    QWidget* page = m_page;
    m_bindings.push_back({[page, first, count, &field] { platform::ShowRadio(page, first, count, field); },
                          [page, first, count, &field] {
                              field = platform::TakeRadio(page, first, count);
                              return true;
                          }});
}

void PageBindings::Index(int id, int& field)
{
    auto* combo = Control<QComboBox>(m_page, id);
    m_bindings.push_back({[combo, &field] { platform::ShowIndex(combo, field); },
                          [combo, &field] {
                              field = platform::TakeIndex(combo);
                              return true;
                          }});
}

void PageBindings::String(int id, QString& field)
{
    auto* combo = Control<QComboBox>(m_page, id);
    m_bindings.push_back({[combo, &field] { platform::ShowString(combo, field); },
                          [combo, &field] {
                              field = platform::TakeString(combo);
                              return true;
                          }});
}

void PageBindings::Load() const
{
    for (const Binding& binding : m_bindings)
        binding.load();
}

bool PageBindings::Store() const
{
    // Fields taken before a refusal keep their new values, the refused one and those after it
    // their old ones. A caller that needs all or nothing must bind to a copy.
    for (const Binding& binding : m_bindings)
        if (!binding.store())
            return false;
    return true;
}
