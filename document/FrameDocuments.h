#pragma once
// The documents of the main frame's child windows, as views and dialogs
// below the shell find them through platform::FrameServices.
#include <QList>

class CQuorinDoc;
class QMdiSubWindow;
namespace platform { class FrameServices; }

// The document of the view that `child` shows, or nullptr.
CQuorinDoc* DocumentOfWindow(const QMdiSubWindow* child);

// The documents of the counted child windows, from the active one through
// its following siblings.
QList<const CQuorinDoc*> DocumentsFromActive(platform::FrameServices& frame);

// The document of the active child window, or nullptr (also without a frame).
CQuorinDoc* ActiveDocumentOf(platform::FrameServices* frame);
