/*
 * Loops between the folder chooser and the modal selection tree, building a new tree dialog for
 * each folder chosen.
 */
#include "reports/dosconvert/DosConvertCommand.h"

#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"
#include "reports/dosconvert/DosConvertTreeDlg.h"

void ConvertDosFiles()
{
    platform::FrameServices* frame = platform::Frame();
    if (!frame)
        return;
    for (;;) {
        const QString folder = frame->BrowseForFolder(
            "Please choose the directory which contains the\nVantrel Data Files you wish to convert.");
        if (folder.isEmpty())
            return;
        CDosConvertTreeDlg tree(frame->Window());
        tree.m_Folder = folder;
        // Any result but IDCANCEL ends the command, so the chooser returns only after a cancelled
        // tree.
        if (tree.DoModal() != platform::IDCANCEL)
            return;
    }
}
