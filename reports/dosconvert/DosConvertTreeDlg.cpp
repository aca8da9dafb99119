/*
 * Lets the user look through the DOS header files of one folder before converting them. DoModal
 * first scans m_Folder behind a small progress window and arranges the result, then shows the tree
 * and waits. The scan yields two linked lists: m_Files holds the header paths and each
 * characteristic in m_List carries a position in it, which the tree items keep as item data.
 * Highlighting a characteristic follows that position back to the path and reads the header again
 * for its details. Convert All passes both lists to the conversion dialog, so they must stay
 * unchanged and in step from the scan until that dialog closes.
 */
#include "reports/dosconvert/DosConvertTreeDlg.h"

#include "document/AppState.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "reports/dosconvert/DosCharSetup.h"
#include "reports/dosconvert/DosConvertDlg.h"
#include "reports/dosconvert/DosTreeIcons.h"
#include "reports/dosfiles/DosFileNames.h"
#include "reports/dosfiles/DosHeader.h"
#include "reports/dosfiles/FieldFile.h"
#include "reports/dosfiles/FieldFilePrompt.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "ui_dlg168.h"
#include "ui_dlg178.h"

using platform::Control;

namespace {

// The data kind line of a header's field 10.
QString DataKindLine(std::string_view field10)
{
    // The attribute test comes first and accepts "ATTR" at any position, so such a field is never
    // parsed for a subgroup size.
    if (field10.find("ATTR") != std::string_view::npos)
        return "Attribute Data";
    // Anything else without a leading 'S' has no size to show; this also makes sure that the
    // substr(1, 2) below starts within the text.
    if (!field10.starts_with('S'))
        return "Variable Data.  SG Size:  Undefined";
    // The size takes at most two characters after the 'S', and a one-digit size may bring the
    // comma after it along: "S5,X" gives "5," and then "5", while "S10,X" gives "10" directly.
    std::string_view size = field10.substr(1, 2);
    if (size.ends_with(','))
        size.remove_suffix(1);
    return "Variable Data.  SG Size:  " + FromDos(std::string(size));
}

} // namespace

// Builds the controls and connects them; no folder is read here, because the caller sets m_Folder
// only afterwards. The form object may be local since the widgets it creates belong to the dialog.
CDosConvertTreeDlg::CDosConvertTreeDlg(QWidget* parent) : QDialog(parent)
{
    Ui::dlg168 ui;
    ui.setupUi(this);
    m_Tree = Control<QTreeWidget>(this, kTreeId);
    m_Tree->setIndentation(20);
    m_Tree->setIconSize(kDosTreeImageSize);
    connect(m_Tree, &QTreeWidget::currentItemChanged, this, &CDosConvertTreeDlg::OnSelChanged);
    connect(m_Tree, &QTreeWidget::itemExpanded, this, &CDosConvertTreeDlg::OnItemExpanded);
    connect(m_Tree, &QTreeWidget::itemCollapsed, this, &CDosConvertTreeDlg::OnItemCollapsed);
    const auto onClick = [this](int id, void (CDosConvertTreeDlg::*handler)()) {
        connect(Control<QAbstractButton>(this, id), &QAbstractButton::clicked, this, handler);
    };
    onClick(kExpandAllId, &CDosConvertTreeDlg::OnExpandAll);
    onClick(kCollapseAllId, &CDosConvertTreeDlg::OnCollapseAll);
    onClick(kConvertAllId, &CDosConvertTreeDlg::OnConvertAllFiles);
    platform::ConnectStandardButtons(*this);
}

CDosConvertTreeDlg::~CDosConvertTreeDlg() = default;

// The scan runs to its end before the modal loop starts, so its progress window and message boxes
// come before this dialog's own loop.
int CDosConvertTreeDlg::DoModal()
{
    OnInitDialog();
    return platform::RunModal(*this);
}

// Starts from an empty state, so a repeated call does not add to the earlier lists. Both early
// returns still let the dialog open, with an empty tree or a single placeholder item.
void CDosConvertTreeDlg::OnInitDialog()
{
    m_SubgroupTotal = 0;
    m_Files.clear();
    m_List.clear();
    m_Tree->clear();
    if (m_Folder.isEmpty()) {
        platform::AfxMessageBox("ERROR: No Directory Chosen.");
        return;
    }
    SetLine(kFolderId, "Folder with DOS files: " + m_Folder);
    // The separator is added only after the folder line is set, so that the line shows the folder
    // as the caller gave it. Either kind of slash counts as present.
    if (!m_Folder.endsWith('/') && !m_Folder.endsWith('\\'))
        m_Folder += '/';
    if (!ScanFolder()) {
        // The placeholder has no parent item, so highlighting it shows the part number details,
        // with a total of 0 subgroups.
        auto* none = new QTreeWidgetItem(m_Tree, {"No Files Found."});
        none->setIcon(0, DosTreeIcon(kPartOpenImage, kPartOpenImage));
        return;
    }
    // The special options may end the arranging of the tree at an earlier stage; the sound is
    // played only in that case.
    const int stopStage = DosTreeStopStage(options::OptionText(SharedState().m_SpecialOptions.toStdString()));
    if (stopStage < kAllStages)
        platform::PlaySound("train.wav", platform::SND_ASYNC);
    ArrangeDosTree(m_List, stopStage);
    FillTree();
}

// Returns false before any window appears when the folder holds no header names. True means only
// that names were found: headers that could not be read are reported one by one through the hook.
bool CDosConvertTreeDlg::ScanFolder()
{
    const std::string folder = m_Folder.toStdString();
    const std::vector<std::string> names = FindDosHeaderFiles(folder);
    if (names.empty())
        return false;
    // The scan's window keeps the other windows from input while it shows.
    QDialog progress(parentWidget());
    Ui::dlg178 ui;
    ui.setupUi(&progress);
    progress.setWindowModality(Qt::ApplicationModal);
    QLabel* line = Control<QLabel>(&progress, kScanMessageId);
    line->setText(QString("\nScanning: %1 ...").arg(m_Folder));
    progress.show();
    platform::CenterInParent(&progress);
    // The scan starts without returning to an event loop, so waiting events are dispatched here
    // and after each progress report; otherwise the window would not repaint.
    platform::PumpMessages(0, true);
    DosScanHooks hooks;
    hooks.progress = [&](int files, int subgroups) {
        line->setText(QString::asprintf("\nScanning: %s ...\nData Files found: %-3d,  Subgroups found: %-7d",
                                        folder.c_str(), files, subgroups));
        platform::PumpMessages(0, true);
    };
    hooks.unreadable = [](const std::string& path) {
        platform::AfxMessageBox("Unable to read filename: " + QString::fromStdString(path));
    };
    DosScan scan = ScanDosHeaders(folder, names, PromptMessages(), hooks);
    // Files and tree are taken from the same scan because the tree's file numbers are positions in
    // this vector. Sorting or trimming m_Files later would make items point at the wrong header.
    m_Files = std::move(scan.files);
    m_List = std::move(scan.tree);
    m_SubgroupTotal = scan.subgroupTotal;
    return true;
}

void CDosConvertTreeDlg::FillTree()
{
    // Expanding here is no user's doing: the part numbers keep their images.
    const QSignalBlocker quiet(m_Tree);
    for (const DosTreePart& part : m_List) {
        auto* top = new QTreeWidgetItem(m_Tree, {QString::fromStdString(part.text)});
        // A part number starts with the closed image and shows the open one while highlighted.
        // Once the user expands or collapses it, the handlers below give it one image for both
        // states.
        top->setIcon(0, DosTreeIcon(kPartClosedImage, kPartOpenImage));
        for (const DosTreeCharacteristic& c : part.characteristics) {
            auto* item = new QTreeWidgetItem(top, {QString::fromStdString(c.text)});
            item->setIcon(0, c.attribute ? DosTreeIcon(kAttributeImage, kAttributeSelectedImage)
                                         : DosTreeIcon(kVariableImage, kVariableSelectedImage));
            item->setData(0, kFileRole, c.file);
        }
        top->setExpanded(true);
    }
}

void CDosConvertTreeDlg::SetLine(int id, const QString& text)
{
    if (auto* line = Control<QLabel>(this, id))
        line->setText(text);
}

// The item is null when the tree loses its current item, for example on clearing. The level
// decides the rest: top items are part numbers, items beneath them characteristics.
void CDosConvertTreeDlg::OnSelChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (!item->parent())
        ShowPartDetails();
    else
        ShowCharacteristicDetails(item->data(0, kFileRole).toInt());
}

// Blanks the header details to their bare labels and borrows the data kind line for the folder's
// total of subgroups.
void CDosConvertTreeDlg::ShowPartDetails()
{
    SetLine(kPathId, "(Choose a Characteristic from list at left.)");
    SetLine(kCustomerNameId, "Customer Name: ");
    SetLine(kCustomerCodeId, "Customer Code: ");
    SetLine(kDescriptionId, "Description: ");
    SetLine(kRevisionId, "Revision: ");
    SetLine(kUpperLimitId, "USL: ");
    SetLine(kTargetId, "Target: ");
    SetLine(kLowerLimitId, "LSL: ");
    SetLine(kSubgroupsId, QString());
    SetLine(kDataKindId, QString("Total subgroups in this directory: %1").arg(m_SubgroupTotal));
}

// Reads the header from disk at each selection instead of keeping its fields. The lines are set
// only after a successful read, so on failure they keep what they showed before.
void CDosConvertTreeDlg::ShowCharacteristicDetails(int file)
{
    if (file < 0 || file >= int(m_Files.size()))
        return;
    const std::string& path = m_Files[std::size_t(file)];
    // Fields 0 to 19; 5 to 8, 11 and 12, and 16 to 18 are not shown.
    DosHeaderFields f;
    CFieldFile header(PromptMessages());
    // Each number covers that many fields in a row, and together they make 20: the 4 stands for
    // fields 5 to 8, the 2 for 11 and 12, the 3 for 16 to 18.
    if (!header.ReadDosFields(path, {1, 1, 1, 1, 1, 4, 1, 1, 2, 1, 1, 1, 3, 1}, f))
        return;
    // A field such as "VAR" names no size: the user is warned at each selection, and DataKindLine
    // then shows "Undefined".
    if (f[kDosDataKind].starts_with("VAR"))
        platform::AfxMessageBox(kDosUndefinedSizeWarning);
    SetLine(kPathId, QString::fromStdString(path));
    SetLine(kCustomerNameId, "Customer Name: " + FromDos(f[kDosCustomerName]));
    SetLine(kCustomerCodeId, "Customer Code: " + FromDos(f[kDosCustomerCode]));
    SetLine(kDescriptionId, "Description: " + FromDos(f[kDosDescription]));
    SetLine(kRevisionId, "Revision: " + FromDos(f[kDosRevision]));
    SetLine(kUpperLimitId, "USL: " + FromDos(f[kDosUpperSpec]));
    SetLine(kTargetId, "Target: " + FromDos(f[kDosTarget]));
    SetLine(kLowerLimitId, "LSL: " + FromDos(f[kDosLowerSpec]));
    SetLine(kSubgroupsId, "SGs in File:  " + FromDos(f[kDosSubgroupCount]));
    SetLine(kDataKindId, DataKindLine(f[kDosDataKind]));
}

// Sets the open image for the plain and the selected state alike, so the picture follows the
// expansion and not the highlight. Characteristics keep their own icons.
void CDosConvertTreeDlg::OnItemExpanded(QTreeWidgetItem* item)
{
    if (!item->parent())
        item->setIcon(0, DosTreeIcon(kPartOpenImage, kPartOpenImage));
}

void CDosConvertTreeDlg::OnItemCollapsed(QTreeWidgetItem* item)
{
    if (!item->parent())
        item->setIcon(0, DosTreeIcon(kPartClosedImage, kPartClosedImage));
}

void CDosConvertTreeDlg::OnExpandAll() { ExpandAll(true); }

void CDosConvertTreeDlg::OnCollapseAll() { ExpandAll(false); }

void CDosConvertTreeDlg::ExpandAll(bool expand)
{
    QTreeWidgetItem* first = m_Tree->topLevelItem(0);
    if (!first)
        return;
    m_Tree->scrollToItem(first);
    const int image = expand ? kPartOpenImage : kPartClosedImage;
    for (int i = 0; i < m_Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_Tree->topLevelItem(i);
        top->setExpanded(expand);
        // Set here as well because Qt emits no signal for an item already in the wanted state:
        // after FillTree the parts are expanded with closed images, and Expand All must still
        // change them.
        top->setIcon(0, DosTreeIcon(image, image));
    }
    m_Tree->scrollToItem(first);
}

// Without a frame the destination stays empty, which ends the command just as a cancelled folder
// choice does. The folder is asked for before the check for files.
void CDosConvertTreeDlg::OnConvertAllFiles()
{
    platform::FrameServices* frame = platform::Frame();
    QString destination = frame ? frame->BrowseForFolder("Please choose the directory where you wish to\nstore your "
                                                         "converted Vantrel for Windows files")
                                : QString();
    if (destination.isEmpty())
        return;
    // CDosConvertDlg expects a destination that ends with a separator.
    if (!destination.endsWith('/') && !destination.endsWith('\\'))
        destination += '/';
    if (m_Files.empty()) {
        platform::AfxMessageBox(
            QString("Sorry, there were no 'Vantrel for DOS' Data Files\nin the selected directory:  %1").arg(m_Folder));
        return;
    }
    // Beside this dialog, not inside it: this one is disabled meanwhile.
    CDosConvertDlg convert(m_List, m_Files, destination, m_SubgroupTotal, parentWidget());
    // The conversion dialog holds references to m_List and m_Files, not copies; disabling this
    // dialog also keeps the user from working in it until the run is closed.
    setEnabled(false);
    convert.DoModal();
    setEnabled(true);
}
