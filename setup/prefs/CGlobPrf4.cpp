/*
 * Ties the gage and conversion controls to the GlobPrfInput it refers to, and checks two of the
 * boxes with functions of its own. Those return the text to keep, or nullopt when the entry is
 * refused. The accepted spellings matter, because the values are later written as endings of
 * option keywords.
 */
#include "setup/prefs/CGlobPrf4.h"

#include "platform/ui/DataExchange.h"

#include <QLineEdit>

#include "ui_dlg2007.h"

namespace {

// The ports of converted characteristics: empty, or 1 to 4.
std::optional<QString> TakeConvertComm(QLineEdit* edit)
{
    if (edit->text().trimmed().isEmpty())
        return QString();
    // The port is spelled anew from the number, so the stored text does not depend on how it was
    // typed.
    const std::optional<int> port = platform::TakeInteger(edit, 1, 4);
    return port ? std::optional<QString>(QString::number(*port)) : std::nullopt;
}

// The delays the gage input knows, in any case; empty is none.
std::optional<QString> TakeCommDelay(QLineEdit* edit)
{
    // Trimmed and in capitals, " ok " becomes "OK", the spelling that saving compares with the
    // keyword endings.
    const QString delay = edit->text().trimmed().toUpper();
    if (delay.isEmpty() || delay == "0" || delay == "1" || delay == "2" || delay == "OK")
        return delay;
    platform::Refuse(edit, QStringLiteral("Please enter 0, 1, 2 or OK."));
    return std::nullopt;
}

} // namespace

CGlobPrf4::CGlobPrf4(GlobPrfInput& values, QWidget* parent)
    : GlobPrfPage("Input and Conversion", parent), m_Values(values)
{
    Ui::dlg2007 ui;
    ui.setupUi(this);
    GlobPrfInput& v = m_Values;
    PageBindings& b = m_Bindings;
    b.Checked(kConvertCommId, v.m_ConvertComm, 1, TakeConvertComm);
    b.Digits(kCommOverrideId, v.m_CommOverride, 1);
    b.Checked(kCommDelayId, v.m_CommDelay, 2, TakeCommDelay);
    b.Flag(kHotWindowId, v.m_HotWindow);
    b.Flag(kConvertDebugId, v.m_ConvertDebug);
    b.Flag(kLaserMikeDebugId, v.m_LaserMikeDebug);
    b.Flag(kLaserMike192Id, v.m_LaserMike192);
    b.Flag(kMitutoyoDp3Id, v.m_MitutoyoDp3);
    b.Flag(kFowlerCont1Id, v.m_FowlerCont1);
    b.Flag(kFowlerCont2Id, v.m_FowlerCont2);
    b.Flag(kFowlerCont3Id, v.m_FowlerCont3);
    b.Flag(kHotCom1Id, v.m_HotCom1);
    b.Flag(kHotCom2Id, v.m_HotCom2);
    b.Flag(kShowGageRecId, v.m_ShowGageRec);
    b.MultiLine(kExtraOptionsId, v.m_ExtraOptions, 500);
}
