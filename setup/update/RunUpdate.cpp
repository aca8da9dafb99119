/*
 * Passes the active child window's document to the subgroup update.
 */
#include "setup/update/SubgroupUpdate.h"
#include "shell/Initfrm.h"

void CInitFrame::OnRunUpdate()
{
    RunSubgroupUpdate(DocumentOf(ActiveChild()));
}
