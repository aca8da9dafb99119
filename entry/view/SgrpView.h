#pragma once
// The data-entry window of one characteristic: a form of one labelled edit
// per subgroup field, built from the document's field list, with the mode
// toggle and the buttons of form 133 underneath. It shows one stored
// subgroup at a time (browse mode), or a subgroup being entered (new mode),
// or a stored one open for changes (edit mode); the mode is the pair of
// toggle 1011's check and m_bNewSubgroup.
//
// The form lays itself out at every size change and draws its labels in the
// paint event; the field edits and buttons are children of its viewport.
#include "document/DocumentBase.h"
#include "document/LoadedSubgroup.h"
#include "document/options/OptionText.h"
#include "platform/draw/DeviceContext.h"
#include "platform/sound/Sound.h"
#include "platform/ui/EditCommandView.h"
#include "platform/ui/EditCopyView.h"
#include "platform/ui/ViewRoles.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform { class FrameServices; }
namespace formula {
class FormOperands;
struct MultiReadingOptions;
} // namespace formula
struct AppState;
namespace entry {
struct SavedSubgroup;
struct SubgroupStatements;
struct SubgroupField;
} // namespace entry
class CAttributePadLink;
class CQuorinDoc;
class CSubgroupFieldEdit;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;

// Marks a description the window put in itself, not one the user typed.
inline constexpr const char* kInitMark = "~INIT~";
// Feedback sounds of every sample: they never queue behind each other.
inline constexpr unsigned kSampleSound = platform::SND_SYNC | platform::SND_NODEFAULT | platform::SND_NOSTOP;

class CSgrpView : public QAbstractScrollArea,
                  public CView,
                  public CInitialUpdateView,
                  public CSgrpViewBase,
                  public CEditCommandView,
                  public CEditCopyView {
    Q_OBJECT
public:
    // Made by the entry template; the view joins `doc`.
    explicit CSgrpView(CQuorinDoc* doc);
    ~CSgrpView() override;

    // Builds the field edits, places the frame and enters the first mode.
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint) override;
    // A subgroup typed and not yet saved is offered for saving first: Yes
    // saves it (false when the save was refused), No gives it up, Cancel
    // keeps the window.
    bool MayClose() override;
    // A subgroup typed and not yet saved.
    bool HoldsUnsavedWork() const override;

    // --- Layout, painting, colours (SgrpLayout.cpp, SgrpPaint.cpp) ---
    // Lays the form out for a client of cx x cy; `minimized` stops it.
    void OnSize(bool minimized, int cx, int cy);
    // Labels, dot leaders and the resize hint, in the paint event.
    void OnDraw(platform::DeviceContext* dc);
    // Sizes the frame to the form within the MDI client.
    void OnRButtonDown();
    // The text and background colour of the field edits in the mode shown.
    void ApplyFieldColours();

    // --- Modes (SgrpModes.cpp) ---
    void NewSubgroup();
    void ToggleEditMode();
    // Cancel when a subgroup is open for changes or being entered.
    void CancelEdit();
    void OnSaveAndNew();

    // --- Validation and saving (SgrpSave.cpp) ---
    // Checks the field texts; a problem is shown in a box and its field
    // takes the focus. True when the subgroup may be stored.
    bool ValidateSubgroup();
    // Browse mode: Next. Edit and new mode: stores the subgroup; true when
    // it went into the Part file.
    bool SaveSubgroup();
    // Run after a new subgroup went into the Part file (its INSERT
    // succeeded), with the document, the texts written and, in the
    // document's m_InsertedTime, a time moved on to make the row unique:
    // the out-of-control alarm and the automatic query. False when the
    // automatic query could not load its selection: it has said so, and the
    // save does not load the subgroups again.
    std::function<bool(CQuorinDoc& doc, const entry::SavedSubgroup& saved)> m_OutOfControlAlarm;

    // --- Navigation (SgrpNavigation.cpp) ---
    // Fills the fields from stored subgroup `index` (0 the oldest).
    void ShowSubgroup(int index);
    // Prev in browse mode, Cancel in the others.
    void PrevSubgroup();
    void OnGotoFirstSubgroup();
    void OnGotoLastSubgroup();
    void OnGotoNextSubgroup();
    void OnGotoPrevSubgroup();
    bool OnUpdateGotoFirstSubgroup() const;
    bool OnUpdateGotoLastSubgroup() const;
    bool OnUpdateEditModeCommands() const;
    // The Edit menu's subgroup commands routed to this view.
    bool OnEditCommand(int id) override;
    bool OnUpdateEditCommand(int id, bool* enabled) const override;

    // --- Statistics line and limit arrows (SgrpStatistics.cpp, LimitMarkers.cpp) ---
    // Mode 1: the rows the statistics line takes (*rows statistics, *panel
    // 1 when the inspection panel shows); mode 2 draws it and fills the
    // inspection panel.
    void ShowSubgroupStatistics(int mode, int* rows, int* panel);
    // Judges field `index` by `text` into *state (0 inside, 1 below, 2
    // above; "REDRAW" keeps *state), keeps it in m_LimitMarker and draws
    // its arrow. Outside a paint a changed arrow waits for the next paint,
    // which the statistics line of a changed field makes at once.
    void DrawLimitMarker(int index, const QString& text, int* state);

    // --- Gage readings (SgrpGageSample.cpp) ---
    // One reading into the new subgroup: a number into the next blank
    // sample, a traceability text into `fieldName`. *chained is 1 when the
    // reading brought another entry window to the top.
    void TakeGageSample(double value, const QString& text, bool formulaApplied, bool reasonable,
                        bool traceability, const QString& fieldName, const QString& fieldText, int* chained);
    // The automatic save of the subgroup the gage filled was refused, and
    // the form still holds it in New mode with no blank sample: readings
    // waiting elsewhere wait on.
    bool GageSaveRefused() const;
    void RefreshLimitMarkers();
    // --- The chart link ---
    void SyncChartHighlight();

    // --- In front and behind (SgrpActivation.cpp) ---
    // Title, active flag, chart link, toolbar and attribute pad.
    void OnActivateView(bool activate);
    // The main frame's toolbar for data entry; posted by the activation.
    int OnRefreshToolbar();

    // --- Attribute descriptions (SgrpAttributes.cpp) ---
    // Enters or counts one description; "~INIT~" before it places it with
    // count 0.
    void AddAttributeDescription(QString text);
    // "NC pcs" = the sum of the counts, while it follows them.
    void AccumulateNcCounts();

    // --- Clipboard (SgrpClipboard.cpp): the focused field's text ---
    void OnEditCopy() override;
    void OnEditCut();
    void OnEditPaste();
    bool OnUpdateEditCopy() const;
    bool OnUpdateEditPaste() const;
    // Copy, Cut and Paste as commands of the Edit menu; false for others.
    bool OnClipboardCommand(int id);
    bool OnUpdateClipboardCommand(int id, bool* enabled) const;

    // --- Deleting (SgrpDelete.cpp) ---
    // The subgroup on show, or all of its day, month or year.
    void DeleteSubgroup();
    // A stored subgroup has been shown, so there is one to delete.
    bool HasShownSubgroup() const;
    QString PeriodText(const QString& word) const;

    // --- The field edits at work (SgrpFieldWork.cpp) ---
    // Moves the focus from `from` to the next (or previous) control of the
    // form's tab order; the focus handlers run before it returns.
    void NextDlgCtl(QWidget* from, bool previous);
    // Leaving sample field `index`: its value checked, formatted and shown;
    // false when the field's leaving steps end here.
    bool CheckTypedSample(int index);
    void DropTypedAhead();
    // Before a save: every typed sample the formula applies to and that was
    // not taken in yet goes through its check; false when one was refused
    // or is still being checked.
    bool TakeUncheckedSamples();
    // The form's fields and the open characteristics, from the active window
    // on, as a sample formula's operands: typed and gage samples alike.
    formula::FormOperands Operands() const;
    // Scrolls the form in short steps until field `index` is in view.
    void ScrollToField(int index);
    // Where the form scrolls to (`target`), moved as little as needed to
    // show field `index` whole and, when the window has room for both, the
    // buttons below the fields.
    int KeepFieldAndButtonsInView(int target, int index) const;
    // A button below the fields that takes the focus (Tab from the last
    // field) scrolls into view with its row.
    void KeepFocusedButtonsInView();
    void ShowButtonRow();
    // The text of traceability field `index` into the same-named field of
    // every entry window of this Part file.
    void CopyTraceField(int index);
    // Esc: the field gets back the text it had when it got the focus.
    void RestoreFocusText(CSubgroupFieldEdit* edit);
    // The user changed a field: in edit and new mode the subgroup is under
    // way until the mode changes (a save, Cancel, the next subgroup).
    void NoteTyping();
    // The keyboard focus is in a form whose subgroup is under way: a box
    // now would take the keys typed for it.
    static bool SubgroupBeingTyped();

    // --- Controls ---
    CSubgroupFieldEdit* FieldEdit(int index) const;
    QCheckBox* Toggle() const { return m_pToggle; }
    QAbstractButton* Button(int id) const;
    bool IsToggleChecked() const;

    // --- State ---
    CQuorinDoc* m_pQuorinDoc = nullptr;
    std::vector<CSubgroupFieldEdit*> m_pFieldEdits; // by field index; none for "Invalidated"
    QFont m_Font;
    int m_FontHeight = 14;
    int m_FontWidth = 7;
    bool m_bSaveAndContinue = false;
    bool m_bActive = false;
    bool m_bTakingSample = false;
    // Set before the automatic save of a full subgroup, cleared by any save
    // that stores.
    bool m_GageSaveRefused = false;
    int m_LastKey = 0;
    bool m_bFieldHasFocus = false;
    QString m_FocusText;
    int m_FocusAccepted = 0; // the field's accepted flag when it got the focus
    int m_FocusedField = 0;
    std::vector<int> m_FieldAccepted; // by field index
    std::vector<int> m_LimitMarker;   // by field index
    bool m_bAccumulateNc = false;
    bool m_bSubgroupTyped = false;
    QString m_NcPcsOnFocus;
    QString m_NewTimeStamp;
    QString m_ShownDate;
    QString m_ShownTime;
    int m_ShownMonth = 0;
    int m_ShownDay = 0;
    int m_ShownYear = 0;
    // What ShowSubgroup put into the fields (by field index) and the
    // invalidated box: an update writes only what differs from it.
    QStringList m_ShownTexts;
    bool m_ShownInvalidated = false;
    // The stored subgroup on show as it was loaded: an edit or a delete is
    // written only while its row still holds this.
    LoadedSubgroup m_ShownRecord;
    // The identity of the current subgroup noted before a reload, by which
    // the form finds it again; and of the subgroup its last save wrote.
    QString m_NotedKey;
    QString m_SavedKey;
    // While the form's own save or delete reads the subgroups again: the
    // subgroup it changed is no edit taken away from the user.
    bool m_bOwnReload = false;

    // Layout, in pixels.
    int m_TopMargin = 7;
    int m_LabelX = 1;
    int m_EditX = 2;
    int m_LabelColumnWidth = 0;
    int m_EditColumnWidth = 0;
    int m_SampleEditWidth = 0;
    int m_LabelRows = 0;
    int m_ExtraRows = 0;
    int m_TopOffset = 0;
    int m_ButtonRowWidth = 0;
    int m_ButtonBlockHeight = 0;
    bool m_bButtonBlockMeasured = false;
    int m_NeededFrameWidth = 10;
    int m_NeededFrameHeight = 10;
    int m_ButtonRowBottom = 1200;
    // The paint's device context while OnDraw runs (content coordinates).
    platform::DeviceContext* m_pPaintDC = nullptr;
    // More than 100 sample fields have been reported.
    bool m_bSampleOverflowReported = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The clipboard keys of the field edits; the focus of the buttons
    // below the fields.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter outside a push button presses button 1010, as a form's
    // default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The document read its subgroups again (SgrpView.cpp).
    void TakeChangedSubgroups();
    // The subgroup being changed is gone: back to browsing, and the user is told.
    void DropRemovedEdit();
    // Runs `reload`, one of the form's own reads of the subgroups.
    template <typename F> void OwnReload(F reload)
    {
        const bool was = std::exchange(m_bOwnReload, true);
        reload();
        m_bOwnReload = was;
    }
    // Parts of TakeGageSample (SgrpGageSample.cpp).
    void TakeIntoForm(double value, const QString& text, bool formulaApplied, bool reasonable, bool traceability,
                      const QString& fieldName, const QString& fieldText);
    void ShowUnreasonableBriefly(CSubgroupFieldEdit& edit, const QString& formatted);
    void SaveFullSubgroup();
    bool ChainToTaggedWindow();
    // Samples of several readings (SgrpMultiReading.cpp): the text a reading
    // shows with its mark, whether its field waits for more readings, and
    // whether the item sound stood for its sample sound.
    struct MarkedReading {
        QString shown;
        bool pending = false;
        bool itemSound = false;
    };
    MarkedReading MarkReading(const formula::MultiReadingOptions& options, double value, const QString& formatted);
    // The group's sample into field k once its last item came; false while
    // the group is under way.
    bool CompleteItemGroup(const formula::MultiReadingOptions& options, int k);
    void ShowCombinedSample(int k, const QString& text);
    // The second reading of the first pair waiting for it; false when no
    // first reading waits.
    bool TakeSecondReading(const formula::MultiReadingOptions& options, double value, const QString& formatted,
                           bool accepted);
    void CombineReadingList(const formula::MultiReadingOptions& options);
    // Builds the edit of every field and the column widths.
    void BuildFieldEdits();
    int LabelColumnWidth() const;
    void PlaceFrame();
    // total, page and line sizes of the scroll bars, as a scroll view keeps them.
    void SetScrollSizes(QSize total, QSize page, QSize line);
    void UpdateScrollBars();
    void RelayOut();
    void ConnectControls();
    // The mode changed or the subgroup moved: the status pane and the
    // enabling of the menu's commands follow.
    void AfterMove();
    // The field edit with the keyboard focus, or nullptr.
    CSubgroupFieldEdit* FocusedField() const;
    // What of `text` the field takes when typed in place of its selection;
    // a null text when it takes none of it and keeps its selection.
    QString TypedText(const CSubgroupFieldEdit* field, const QString& text) const;
    // A count or total in the sample format.
    QString SampleText(double value) const;
    void EditSetup();
    void PrefillFields();
    void NewSubgroupIfBrowsing();
    void BrowseSetup();
    // Next in browse mode.
    void StepToNextSubgroup();
    // `selectionLoaded` turns false when the automatic query of a new
    // subgroup could not load its selection.
    bool StoreSubgroup(bool* selectionLoaded);
    void LoadSavedSubgroup();
    // Writes the statements of `composed` into the row of the subgroup on
    // show (SgrpStoredWrites.cpp); false when nothing was written, after the
    // box that says why.
    bool UpdateStoredSubgroup(const entry::SubgroupStatements& composed);
    // Deletes the row of the subgroup on show; false when it was refused,
    // true when it went or failed after the database's box.
    bool DeleteStoredSubgroup();
    // The Date field's text as typed.
    QString TypedDate() const;
    // "month/day/year" of the subgroup on show, as its statements key it.
    QString ShownKeyDate() const;
    // The box of a write the document refused (`action` "saved" or
    // "deleted"; `several` ends the box of one refused for several rows);
    // false when it was refused.
    bool TellRefusedWrite(StoredWrite result, const QString& action, const QString& several,
                          const QString& caption);
    // A write refused because the subgroup on show is no longer stored as
    // shown (`action` "saved" or "deleted"): the form reads the subgroups
    // again, goes back to browsing on that subgroup as now stored (found by
    // its row), and a box says so.
    void ShowChangedSubgroup(const QString& action, const QString& caption);
    // A write refused because several rows stand at the subgroup's date and
    // time; `nothingDone` ends the box.
    void RefuseSeveralSubgroups(const QString& nothingDone, const QString& caption) const;
    // A time stamped at New and left alone becomes the moment of saving.
    void StampWhenSaved(std::vector<entry::SubgroupField>* fields, const QString& options) const;
    // The view's current field texts, in field order.
    std::vector<entry::SubgroupField> FieldTexts() const;
    void FocusField(int index);
    void SetButtonCaptions(bool editing);
    // Runs `handler` once the events queued before it are handled, as a
    // posted command does.
    void PostAndPump(void (CSgrpView::*handler)());
    void TakeShownDate(const QString& date);
    void MoveChartHighlight(int number, bool bringIntoView = false);
    // Shared state of the program as the form reads it.
    QString UpperOptions() const;
    options::OptionText SpecialOptions() const;
    int DateStyle() const;
    QString DateFormat() const;
    QString ScreenFont() const;
    QString SubgroupTime(const QString& time) const;
    bool FunctionAllowed(int function) const;
    int RowHeight() const { return m_FontHeight * 3 / 2; }
    // The data-entry font as the form draws its texts.
    platform::Font DrawingFont() const;
    // The system's button-face colour, and the form's text colour on it:
    // navy, or white on a dark blue face.
    platform::COLORREF ButtonFaceColour() const;
    platform::COLORREF FormTextColour() const;
    // The statistics line's texts and the rows above the toggle it takes.
    void DrawStatisticsLine(platform::DeviceContext& dc);
    QRect StatisticsBand() const;
    void FillInspectionPanel();
    QStringList CollectSamples();
    // The installed main frame, or nullptr.
    static platform::FrameServices* MainFrame();
    // The main frame's attribute pad: as a window, only once it was made (to
    // hide it); as the form's link to it, made when first needed. nullptr
    // without one.
    static QWidget* PadWindow();
    static CAttributePadLink* Pad();
    QWidget* Frame() const;

    // The field edits read and keep their state in the form.
    friend class CSubgroupFieldEdit;

    AppState* m_pApp = nullptr;
    QCheckBox* m_pToggle = nullptr;
    QCheckBox* m_pInvalidated = nullptr;
    QLabel* m_pPanel = nullptr;
    QSize m_ScrollTotal{10, 10};
    QSize m_ScrollPage{10, 10};
    QSize m_ScrollLine{10, 10};
};
