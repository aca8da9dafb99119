#pragma once
// An entry window on a document held in memory: its field list, subgroups
// and options are set by the test before the window opens.
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Clock.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QScrollBar>

#include <functional>

namespace entrytest {

struct FieldDef {
    QString name, type, format;
};

// The texts of the first `fields` fields of the form, "-" where there is no field.
inline QStringList FieldTexts(CSgrpView* view, int fields)
{
    QStringList texts;
    for (int i = 0; i < fields; ++i)
        texts << (view->FieldEdit(i) ? view->FieldEdit(i)->GetWindowText() : QString("-"));
    return texts;
}

// Date, Time, `samples` samples of width 10, the `extra` fields, Invalidated.
inline QList<FieldDef> VariableFields(int samples, const QList<FieldDef>& extra = {})
{
    QList<FieldDef> fields = {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}};
    for (int i = 1; i <= samples; ++i)
        fields.append({QString("Sample %1").arg(i), "sample", "10,IR"});
    fields += extra;
    fields.append({"Invalidated", "text", "1,IR"});
    return fields;
}

// One stored subgroup: texts of the text and date fields and values of the
// numeric ones, each in field order (Days() leaves out the fields after the
// samples).
struct StoredSubgroup {
    QStringList texts;
    QList<double> values;
};

// Time stands still on 25 October 2004; a wait of half a second or more
// stops halfway so that a test can look at the form.
class HalfwayClock : public platform::ScopedManualClock {
public:
    std::function<void()> atHalf;
    void Sleep(int ms) override
    {
        if (ms < 500 || !atHalf)
            return platform::ManualClock::Sleep(ms);
        platform::ManualClock::Sleep(ms / 2);
        atHalf();
        platform::ManualClock::Sleep(ms - ms / 2);
    }
};

// A key pressed in the focused control.
inline void PressKey(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
}

// Each character as its key on the main keyboard.
inline void TypeKeys(const QString& text)
{
    for (QChar c : text)
        PressKey(c.toUpper().unicode(), {}, QString(c));
}

class EntryFormTest : public WindowsFixture {
protected:
    EntryFormTest()
    {
        m_App.m_ScreenFont = "Arial";
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
    }

    CQuorinDoc* Doc(const QList<FieldDef>& fields, const QList<StoredSubgroup>& subgroups = {}, int attribute = 0)
    {
        CQuorinDoc* doc = NewDoc(attribute);
        doc->m_DbOpen = true;
        doc->m_FmtSamps = "%5.3f";
        doc->m_FmtCalcs = "%6.3f";
        doc->m_FieldName.clear();
        doc->m_FieldType.clear();
        doc->m_FieldFormat.clear();
        doc->m_NumTextFields = doc->m_NumSamples = 0;
        for (const FieldDef& f : fields) {
            doc->m_FieldName << f.name;
            doc->m_FieldType << f.type;
            doc->m_FieldFormat << f.format;
            (f.type == "text" || f.type == "Date" ? doc->m_NumTextFields : doc->m_NumSamples)++;
        }
        doc->m_NumFields = int(fields.size());
        // Each subgroup fills every slot; what it does not give is empty.
        doc->ResetSgTexts(int(subgroups.size()));
        int stored = 0;
        for (const StoredSubgroup& sg : subgroups) {
            for (int i = 0; i < doc->m_NumTextFields; ++i)
                doc->SetSgText(stored, i, sg.texts.value(i));
            ++stored;
            for (int i = 0; i < doc->m_NumSamples; ++i)
                doc->m_SgValues.push_back(sg.values.value(i, CQuorinDoc::kMissingValue));
        }
        doc->m_NumSgs = doc->m_TotalSgs = int(subgroups.size());
        return doc;
    }

    // Opens the entry window of `doc`, sized `frame` when given.
    CSgrpView* OpenEntry(CQuorinDoc* doc, QSize frame = {})
    {
        CmyMDIChildWnd* child = Open(doc, &m_EntryTemplate);
        if (!child)
            return nullptr;
        if (frame.isValid())
            child->resize(frame);
        Settle();
        return static_cast<CSgrpView*>(child->widget());
    }

    static QAbstractButton* Button(CSgrpView* view, int id) { return view->Button(id); }

    platform::ScopedManualClock m_Clock{{2004, 10, 25, 8, 0, 0, 0}};

    // The rows of characteristic `key`'s table in the Part file at `path`,
    // oldest first, each as its values read under day/month/year.
    static QStringList StoredRows(const QString& path, const QString& key)
    {
        platform::db::Database file;
        file.Open(path.toStdString());
        if (!file.HasTable(StoredTableName(key).toStdString()))
            return {"no table"};
        platform::db::Recordset rs(file);
        rs.Open(("SELECT * FROM [" + StoredTableName(key) + "] ORDER BY [Date], [Time]").toStdString());
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                row << QString::fromStdString(rs.GetValue(i).AsText(platform::db::DateOrder::DayMonthYear));
            rows << row.join(' ');
        }
        return rows;
    }

    // Subgroups of five samples on consecutive days of March 2004.
    static QList<StoredSubgroup> Days(int count)
    {
        QList<StoredSubgroup> subgroups;
        for (int i = 0; i < count; ++i)
            subgroups.append({{QString("3/%1/2004").arg(i + 1), "08:00:00"}, {10.0 + i, 10, 10, 10, 10}});
        return subgroups;
    }
};

} // namespace entrytest
