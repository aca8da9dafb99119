#pragma once
// A view that takes commands of the Edit menu itself, as the subgroup entry
// view takes "Go to Subgroup" and the saving and deleting of a subgroup. The
// main frame offers those commands to the active view and asks it whether
// they are enabled; with no such view in front they are disabled.
class CEditCommandView {
public:
    virtual ~CEditCommandView() = default;
    // Runs command `id`; false when the view does not take it.
    virtual bool OnEditCommand(int id) = 0;
    // Sets *enabled for command `id`; false when the view does not take it.
    virtual bool OnUpdateEditCommand(int id, bool* enabled) const = 0;
};
