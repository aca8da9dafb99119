#pragma once
// The set-up file a characteristic names ("SETUPFILE=" in its Special Inst),
// sent to its gage right after the sign-up opened the gage's port. A
// LaserMike file (".LMK") is wrapped in a short dialogue with the gage: it is
// asked for its run status and taken out of RUN mode, told the subgroup
// size, loaded and put back into RUN mode.
class CCommManagerDlg;
class CQuorinDoc;

void DownloadSetupFile(CCommManagerDlg& manager, const CQuorinDoc& doc, int port);
