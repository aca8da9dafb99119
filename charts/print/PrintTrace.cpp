/*
 * Announces printing steps in the status bar and pauses after them as the PRINTDELAY options ask,
 * serving waiting events before each sleep so that the program stays responsive.
 */
#include "charts/print/PrintTrace.h"

#include "document/options/OptionKeywords.h"
#include "platform/os/Clock.h"

namespace chartprint {
namespace {

namespace kw = options::keywords;

constexpr int kShowPause = 300;

// Serves the waiting events, then waits on the program's clock.
void Pause(int ms)
{
    platform::Clock::PumpEvents();
    if (ms > 0)
        platform::Clock::Instance().Sleep(ms);
}

} // namespace

PrintTrace::PrintTrace(const options::OptionText& options, StatusText status)
    : m_Options(options), m_Status(std::move(status))
{
}

void PrintTrace::Step(const char* text) const
{
    if (!m_Options.Has(kw::kPrintDelay))
        return;
    int pause = int(m_Options.Number(kw::kPrintDelay).value_or(0));
    if (m_Options.Has(kw::kPrintDelayMode[0])) {
        if (m_Status)
            m_Status(QString::fromLatin1(text));
        pause = kShowPause;
    }
    // NONE skips the event pumping too, whereas a missing number gives a pause of 0 that still
    // serves events. SHOW has by now replaced any number with its fixed pause.
    if (!m_Options.Has(kw::kPrintDelayMode[1]))
        Pause(pause);
}

void PrintTrace::Inner(const char* text) const
{
    if (!m_Options.Has(kw::kPrintDelayMode[0]))
        return;
    if (m_Status)
        m_Status(QString::fromLatin1(text));
    Pause(kShowPause);
}

} // namespace chartprint
