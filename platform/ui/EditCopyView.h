#pragma once
// A view that handles Edit > Copy itself, as the subgroup entry view copies
// the text of its focused field. The main frame offers Copy to the active
// view first and copies a picture of the view only when it does not take it.
class CEditCopyView {
public:
    virtual ~CEditCopyView() = default;
    virtual void OnEditCopy() = 0;
};
