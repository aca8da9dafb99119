#pragma once
// A main frame on the screen with the application object and its templates,
// and children opened on documents as the program opens them: the program's
// own windows, with the views and tool windows the program registers.
#include "app/Composition.h"
#include "document/QuorinDoc.h"
#include "entry/view/SgrpView.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <list>

class WindowsFixture : public ::testing::Test {
protected:
    WindowsFixture()
    {
        RegisterViews();
        m_App.m_pEntryTemplate = &m_EntryTemplate;
        m_App.m_pChartTemplate = &m_ChartTemplate;
        m_App.m_pDududTemplate = &m_DududTemplate;
        m_App.m_AutoTileOn = false;
        m_App.m_AutoTileSize = 1;
        m_App.m_pMainWnd = &m_Frame;
        m_Frame.OnCreate();
        m_Frame.resize(1000, 700);
        m_Frame.show();
        Settle();
    }

    ~WindowsFixture() override
    {
        CloseAllWindows();
        Settle();
    }

    // Closes every child window as a test ends with it: a subgroup typed
    // into an entry form is given up without the question the user gets.
    void CloseAllWindows()
    {
        for (CSgrpView* form : m_Frame.MdiArea()->findChildren<CSgrpView*>())
            form->m_bSubgroupTyped = false;
        m_Frame.MdiArea()->closeAllSubWindows();
    }

    // Runs the queued events, closed windows' deletion included, and what
    // their deletion queued in turn.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // A document that is not read from a file, of five samples per subgroup
    // and no subgroups.
    CQuorinDoc* NewDoc(int attributeFlag = 0, const QString& startup = "X")
    {
        CQuorinDoc& doc = m_Docs.emplace_back();
        doc.m_SgSize = 5;
        doc.m_AttributeFlag = attributeFlag;
        doc.m_StartupViewType = startup;
        return &doc;
    }

    // The same with the field list of such a characteristic, for windows
    // that show its fields.
    CQuorinDoc* NewEntryDoc(int attributeFlag = 0, const QString& startup = "X")
    {
        CQuorinDoc* doc = NewDoc(attributeFlag, startup);
        doc->m_FieldName = {"Date", "Time", "Sample 1", "Sample 2", "Sample 3", "Sample 4", "Sample 5", "Invalidated"};
        doc->m_FieldType = {"Date", "Date", "sample", "sample", "sample", "sample", "sample", "text"};
        doc->m_FieldFormat = QStringList(8, "10,IR");
        doc->m_NumFields = 8;
        doc->m_NumTextFields = 3;
        doc->m_NumSamples = 5;
        return doc;
    }

    // A further window of `doc` made by `pTemplate`, shown and active.
    CmyMDIChildWnd* Open(CQuorinDoc* doc, CMultiDocTemplate* pTemplate)
    {
        CmyMDIChildWnd* child = m_Frame.CreateChildFrame(pTemplate, doc);
        if (child)
            m_Frame.InitialUpdateFrame(child, true);
        return child;
    }
    CmyMDIChildWnd* OpenChart(CQuorinDoc* doc) { return Open(doc, &m_ChartTemplate); }

    QSize Client() const { return m_Frame.MdiArea()->viewport()->size(); }

    testing_support::ScriptedPrompts m_Prompts;
    testing_support::ScriptedModals m_Modals;
    CQuorinApp m_App;
    CMultiDocTemplate m_EntryTemplate{CMultiDocTemplate::Kind::Entry, 129};
    CMultiDocTemplate m_ChartTemplate{CMultiDocTemplate::Kind::Chart, 129};
    CMultiDocTemplate m_DududTemplate{CMultiDocTemplate::Kind::Overview, 3};
    std::list<CQuorinDoc> m_Docs;
    CInitFrame m_Frame;
};
