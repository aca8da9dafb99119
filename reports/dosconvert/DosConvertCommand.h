#pragma once
// File > Convert DOS Vantrel Files... (command 32832).

// Asks for the folder of the DOS files and shows the selection tree on it;
// leaving the tree asks for a folder again, and cancelling the folder
// chooser ends the command.
void ConvertDosFiles();
