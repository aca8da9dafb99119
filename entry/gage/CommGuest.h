#pragma once
// One document signed up for gage input, with what its characteristic gives
// for reading its port.
#include <QString>

class CQuorinDoc;

struct CommGuest {
    CQuorinDoc* m_pDoc = nullptr; // not owned; the key of a sign-out
    int m_Port = 0;               // 1-6 serial, 7 FILEDATA.TXT, 8 DDE
    QString m_Parms{};            // line settings, "9600,n,8,1"
    int m_Handshaking = 0;        // 0 none, 1 Xon/Xoff, 2 hardware
    QString m_GageID{};
    int m_GageIDPos = 0;          // 1-based
    int m_GageIDLen = 0;
    int m_GageSPos = 0;           // 1-based; 700 + n: the n-th comma-separated field
    int m_GageSBytes = 0;
    int m_MinGageRecLen = 0;
    int m_MaxGageRecLen = 0;
    QString m_MathFormula{};      // as stored; readers upper-case a copy
    double m_LastValue = 0.0;     // the last value taken for this guest
};
