#pragma once
// The composition root: what the program is made of beyond the shell. The
// chart, entry and overview views and the entry form's two tool windows are
// registered with the shell here, and the gage manager gets its delivery to
// the entry forms; the shell itself links none of them.
class CQuorinApp;

// The view makers of the three document templates and the makers of the
// attribute button pad and the subgroup information window.
void RegisterViews();

// RegisterViews, and the application's gage delivery; before InitInstance.
void ComposeProgram(CQuorinApp& app);
