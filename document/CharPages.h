#pragma once
// The settings of one characteristic as the five pages of the characteristic
// sheet hold them: Required Info, Optional Info, Input Options, Formats and
// Misc. Options. These are the values only, with the defaults a new
// characteristic starts from; the page windows that show and check them hold
// one of these records each. The document writes the description row from
// them (CQuorinDoc::WriteCharDescTable); the characteristic editor, the clone
// and the DOS conversion fill them.
#include <QString>
#include <optional>

class CQuorinDoc;
class CNewCharFormat;

// "Required Info".
class CNewCharRequired {
public:
    CNewCharRequired();

    CNewCharFormat* m_pFormatPage = nullptr;
    // At most 25 characters; the editor completes it to the key
    // (name + " ---- " + dept/process) before the description is written.
    QString m_CharName;
    QString m_DeptProcess; // at most 20 characters
    int m_DataType = 0;    // 0 variable data, any other value attribute data
    int m_Unilateral = 0;  // 0 two-sided, 1 upper limit only, 2 lower limit only
    // 1 to 99; negative when an existing characteristic is edited (the size
    // is then fixed).
    int m_SubgroupSize = 5;
    double m_LSL = 0.0;
    double m_Target = 0.0;
    double m_USL = 0.0;
    QString m_AttFile;     // attribute description file (.ATT)
    int m_SDType = 0;      // 0 R/d2, 1 RMS, 2 the global preference
    // First letter X, R, H, E (variable) or P, U, N, C, E (attribute),
    // optionally followed by ",SG".
    QString m_StartupView = "EDIT";
};

// "Optional Info".
class CNewCharOptional {
public:
    QString m_SpecialInst;  // at most 108 characters
    QString m_InspectionInfo = "No Inspection Info has been defined."; // at most 120
    QString m_CadFilename;  // at most 80 characters
    bool m_AutoSave = false;
    bool m_ModifiedLimits = false;
    double m_AutoMod = 0.0;
    int m_MaxSGs = 0;       // 0 to 9999
    // The extended limits; an empty field is none, stored as Null.
    std::optional<double> m_UCLx;
    std::optional<double> m_LCLx;
    std::optional<double> m_UCLr;
    std::optional<double> m_LCLr;
    double m_VSXL = 0.0;
    double m_VSXI = 0.0;
    double m_VSRI = 0.0;
    double m_VSHL = 0.0;
    double m_VSHI = 0.0;
    // Indexes into the pages' lists, not the numbers shown: sigmas "2".."6"
    // are 0..4 (default "3"), window sizes "1".."9" are 0..8.
    int m_HistogramSigmas = 1;
    int m_MAWS = 0;
};

// "Input Options".
class CNewCharGage {
public:
    // -1 until the page has been shown; then the port it started with.
    int m_InitialCommPort = -1;
    int m_CommHandshaking = 2; // 0 none, 1 Xon/Xoff, 2 hardware
    QString m_CommParms;       // "9600,N,8,1"
    QString m_GageID;          // at most 15 characters
    int m_GageIDPos = 0;       // 0 to 9999, as the four below
    int m_GageSPos = 9;
    int m_GageSBytes = 7;
    int m_MinGageRecLen = 0;
    int m_MaxGageRecLen = 0;
    QString m_MathFormula;     // at most 80 characters
    // Ticked boxes are 1 on the page and become -1 when written.
    int m_ApplyToGage = 0;
    int m_ApplyToKeyboard = 0;
    QString m_KBSamplePrefix;
    int m_CommPort = 0;        // 0 (no gage) to 8
};

// "Formats": digits left and right of the decimal point.
class CNewCharFormat {
public:
    int m_FMTscale_Left = 2;
    int m_FMTscale_Right = 3;
    int m_FMTspecs_Left = 2;
    int m_FMTspecs_Right = 3;
    int m_FMTcalcs_Left = 2;
    int m_FMTcalcs_Right = 4;
    int m_FMTsamps_Left = 2;
    int m_FMTsamps_Right = 3;
};

// "Misc. Options": the statistics shown beside the subgroups in the entry
// view (Show) and in the pop-up subgroup window (Popup).
class CNewCharStartup {
public:
    CQuorinDoc* m_pDoc = nullptr;
    bool m_ShowMin = false;
    bool m_ShowMax = false;
    bool m_ShowAverage = false;
    bool m_ShowMedian = false;
    bool m_ShowRange = false;
    bool m_ShowStdDev = false;
    bool m_ShowInspInfo = false;
    bool m_PopupMin = false;
    bool m_PopupMax = false;
    bool m_PopupAverage = false;
    bool m_PopupMedian = false;
    bool m_PopupRange = false;
    bool m_PopupStdDev = false;
    bool m_PopupInspInfo = false; // has no place in [Spare2]

    // The [Spare2] text of these switches: the 46-character template with
    // positions 2 to 14 "1" or "0" and position 15 "0".
    QString Spare2Text() const;
};
