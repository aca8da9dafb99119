/*
 * Builds the default attribute file path from the working folder and packs the statistics switches
 * into fixed-position text.
 */
#include "document/CharPages.h"

#include "document/AppState.h"

CNewCharRequired::CNewCharRequired()
{
    if (const AppState* app = &SharedState())
        m_AttFile = app->m_WorkingFolder + "/example.att";
}

QString CNewCharStartup::Spare2Text() const
{
    QString text = "**23456789012345xxxxxxxxxx,0050,0080,0300,0200";
    // The order is the stored layout: entry i lands at position 2 + i, so m_ShowMedian, entry 6,
    // sets position 8.
    const bool flags[] = {m_ShowMin,    m_PopupMin,    m_ShowMax,      m_PopupMax,    m_ShowAverage,
                          m_PopupAverage, m_ShowMedian, m_PopupMedian, m_ShowRange,   m_PopupRange,
                          m_ShowStdDev, m_PopupStdDev, m_ShowInspInfo};
    for (int i = 0; i < 13; ++i)
        text[2 + i] = flags[i] ? u'1' : u'0';
    text[15] = u'0';
    return text;
}
