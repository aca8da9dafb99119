#pragma once
// The commands of a chart or entry window that act on its document: redraw
// its views, edit the characteristic or the Part information, enter the
// notes of the printed histogram report.
class CInitFrame;
class CQuorinDoc;
class QWidget;

namespace partfile {

// Window > Redraw all Views: every view of the document draws anew.
void OnRedrawAllViews(CQuorinDoc& doc);

// Edit > Edit the current Characteristic: the characteristic editor on the
// active window's characteristic, behind the gate.
void OnEditCharacteristic(CInitFrame& frame);

// Edit > Edit the current Part Info: the part definition dialog in its edit
// mode, behind the gate. OK writes the part description row; every window
// of the Part file shows the new texts.
void OnEditPartInfo(CInitFrame& frame, CQuorinDoc& doc);

// Edit > Enter Histogram Notes: the four notes, kept by the document until
// it reads its characteristic again.
void OnEnterHistogramNotes(CQuorinDoc& doc, QWidget* parent);

} // namespace partfile
