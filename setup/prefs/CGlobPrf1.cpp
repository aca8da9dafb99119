/*
 * Binds the controls of the page to the GlobPrfGeneral it was given, so that the base class can
 * load and store them in one pass, and runs the choosers behind the buttons. The page keeps a
 * reference, so those values must outlive it. The font and folder choosers write the values
 * themselves, while the two file choosers are given the edit box, whose text StoreValues brings
 * into the values.
 */
#include "setup/prefs/CGlobPrf1.h"

#include "document/AppState.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/ModalRunner.h"
#include "setup/charsheet/ExistingFileChooser.h"

#include <QAbstractButton>
#include <QFontDialog>
#include <QLineEdit>

#include "ui_dlg107.h"

using platform::Control;

CGlobPrf1::CGlobPrf1(GlobPrfGeneral& values, QWidget* parent) : GlobPrfPage("General", parent), m_Values(values)
{
    Ui::dlg107 ui;
    ui.setupUi(this);
    GlobPrfGeneral& v = m_Values;
    PageBindings& b = m_Bindings;
    b.Text(kReportTitleId, v.m_ReportTitle, 101);
    b.Flag(kFullScreenId, v.m_FullScreen);
    // A radio binding takes the first button's number and the count: 1003 with 3 covers 1003 to
    // 1005, and the next group starts at 1006.
    b.Radio(kFirstShadingId, 3, v.m_BackgroundShading);
    b.Radio(kFirstStdDevId, 2, v.m_StdDevMethod);
    b.Text(kScreenFontId, v.m_ScreenFont, 40);
    b.Text(kPrinterFontId, v.m_PrinterFont, 40);
    b.Flag(kRememberQueriesId, v.m_RememberQueries);
    b.Text(kDataFolderId, v.m_DataFolder, 101);
    b.Text(kStartLayoutId, v.m_StartLayout, 101);
    b.Text(kDrawingDriverId, v.m_DrawingDriver, 101);
    b.Text(kOocLogFileId, v.m_OocLogFile, 101);
    b.Flag(kOocLogId, v.m_OocLog);
    b.Radio(kFirstAccessVersionId, 2, v.m_AccessVersion);

    const auto on = [this](int id, void (CGlobPrf1::*handler)()) {
        connect(Control<QAbstractButton>(this, id), &QAbstractButton::clicked, this, handler);
    };
    on(kScreenFontButtonId, &CGlobPrf1::OnChooseScreenFont);
    on(kPrinterFontButtonId, &CGlobPrf1::OnChoosePrinterFont);
    on(kDataFolderButtonId, &CGlobPrf1::OnChooseDataFolder);
    on(kStartLayoutButtonId, &CGlobPrf1::OnChooseStartLayout);
    on(kDrawingDriverButtonId, &CGlobPrf1::OnChooseDrawingDriver);
}

// The first argument is the saved face the dialog opens with, the second the page's field that
// receives the choice.
void CGlobPrf1::OnChooseScreenFont() { ChooseFont(SharedState().m_ScreenFont, m_Values.m_ScreenFont); }

// The printer font is chosen among the screen fonts too.
void CGlobPrf1::OnChoosePrinterFont() { ChooseFont(SharedState().m_PrinterFont, m_Values.m_PrinterFont); }

// The dialog starts from the face the application has saved, not from an
// earlier choice on the page.
void CGlobPrf1::ChooseFont(const QString& savedFace, QString& field)
{
    // Text typed but not yet stored goes into the values first, because the LoadValues below
    // rewrites the bound boxes from them.
    StoreValues();
    QFontDialog dialog{QFont(savedFace)};
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (platform::RunModal(dialog) != QDialog::Accepted)
        return;
    // The family name alone is kept; a size or style picked in the dialog is dropped.
    field = dialog.currentFont().family();
    LoadValues();
}

void CGlobPrf1::OnChooseDataFolder()
{
    platform::FrameServices* frame = platform::Frame();
    // Without a frame the answer is an empty string, which the check below takes as no choice
    // made.
    const QString folder =
        frame ? frame->BrowseForFolder("Please choose the directory which you wish to\nuse as the default data folder.")
              : QString();
    if (folder.isEmpty())
        return;
    // Value and box are set together, so the other boxes need no reload and keep what was typed.
    m_Values.m_DataFolder = folder;
    Control<QLineEdit>(this, kDataFolderId)->setText(folder);
}

// A bare name stands for its layout file: the ".LA2" is added, so the dialog
// adds no extension of its own.
void CGlobPrf1::OnChooseStartLayout()
{
    ChooseExistingFile(this, Control<QLineEdit>(this, kStartLayoutId),
                       {QString(), QString(), "*.LA2", "ZEV Layout Files (*.la2)|*.la2||",
                        "Select the LAYOUT to Load upon Start-up", ".LA2 File", ".LA2",
                        "Sorry, unable to find the Layout File '%1'.\n\nPlease choose a different Layout."});
}

// Programs here carry no extension: any existing file may be the driver.
void CGlobPrf1::OnChooseDrawingDriver()
{
    ChooseExistingFile(this, Control<QLineEdit>(this, kDrawingDriverId),
                       {QString(), QString(), "*", "Application Programs (*)|*||",
                        "Select the Program to use for Graphics Displays", ".EXE File"});
}
