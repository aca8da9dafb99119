#pragma once
// View > View Part/Characteristic Info: the read-only sheet about the Part
// file of a chart or entry window ("General Info"), with the page that
// tries out two gage ports by hand ("Gage Info").
class CQuorinDoc;

void ShowPartInformation(CQuorinDoc& doc);
