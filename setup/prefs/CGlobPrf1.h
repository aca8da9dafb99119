#pragma once
// "General" (template 107): report title, full-screen start, background
// shading, standard-deviation method, screen and printer fonts, and the
// keywords of queries, folders, layout, drawing driver, out-of-control log
// and Access version, with choosers for the fonts, the folder and the files.
#include "setup/prefs/GlobPrfPage.h"
#include "setup/prefs/GlobalPrefValues.h"

class CGlobPrf1 : public GlobPrfPage {
    Q_OBJECT
public:
    enum Id {
        kReportTitleId = 1001, kFullScreenId, kFirstShadingId, // Normal, Medium, Light
        kFirstStdDevId = 1006,                                  // R/d2, RMS
        kScreenFontId = 1008, kScreenFontButtonId, kPrinterFontId, kPrinterFontButtonId,
        kRememberQueriesId, kDataFolderId, kDataFolderButtonId, kStartLayoutId, kStartLayoutButtonId,
        kDrawingDriverId, kDrawingDriverButtonId, kOocLogId, kOocLogFileId,
        kFirstAccessVersionId, // Access 97, Access 2000
    };

    explicit CGlobPrf1(GlobPrfGeneral& values, QWidget* parent = nullptr);

    void OnChooseScreenFont();
    void OnChoosePrinterFont();
    void OnChooseDataFolder();
    void OnChooseStartLayout();
    void OnChooseDrawingDriver();

    GlobPrfGeneral& m_Values;

private:
    // The font dialog preset with the application's saved face; its choice
    // goes into `field`.
    void ChooseFont(const QString& savedFace, QString& field);
};
