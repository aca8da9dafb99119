#pragma once
// A chart as the chart view would hand it to its engine: an application
// object, a document, a 1024 x 768 window with its scroll bar, and an X-bar
// chart of 40 subgroups, the newest 25 shown, limits 7 / 10 / 13.
#include "charts/graph/Graph.h"
#include "charts/graph/GraphOwner.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/draw/PainterDC.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/AppWindow.h"
#include "tests/support/ScriptedPrompts.h"

#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

// The shared state, and a main window whose status bar pane is read back.
class StatusRecordingApp : public AppState, public platform::AppWindow {
public:
    StatusRecordingApp()
    {
        InstallSharedState(this);
        platform::InstallAppWindow(this);
    }
    ~StatusRecordingApp() override
    {
        InstallSharedState(nullptr);
        platform::InstallAppWindow(nullptr);
    }
    StatusRecordingApp(const StatusRecordingApp&) = delete;
    StatusRecordingApp& operator=(const StatusRecordingApp&) = delete;

    void SetStatusText(const QString& text) override { m_StatusTexts << text; }
    QWidget* BoxOwner() const override { return nullptr; }
    QStringList m_StatusTexts;
};

class GraphTest : public testing::Test {
protected:
    GraphTest();

    // Subgroups oldest first, all regular points; sets the counts.
    void SetValues(const std::vector<double>& values);
    // Draws m_Graph on a white window image and copies the cached plot
    // images into it, as the chart's paint does.
    QImage DrawOnScreen();
    // Copies the cached plot images into the window, shifted by the bitmap shift.
    void CopyPlots(platform::ImageDC& window);
    // Draws on a recording window (labels and axis are recorded; the plots
    // go to the cached images).
    void DrawRecorded(platform::RecordingDC& dc);
    // Prints on a recording 300-dpi letter page.
    void Print(platform::RecordingDC& page);
    // Centre of a subgroup's point (1-based) in window or page coordinates.
    QPoint PointOf(int subgroup) const;
    // The centre of a recorded text's cell.
    static QPoint CentreOf(const platform::DrawItem& item) { return item.rect.center(); }

    testing_support::ScriptedPrompts m_Prompts;
    StatusRecordingApp m_App;
    CQuorinDoc m_Doc;
    QWidget m_Window;
    QScrollBar* m_ScrollBar;
    GraphOwner m_Owner;
    Graph m_Graph;
};
