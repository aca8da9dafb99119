/*
 * Holds the installed frame without owning it; installing another just replaces the pointer.
 */
#include "platform/ui/FrameServices.h"

namespace platform {

namespace {
FrameServices* g_frame = nullptr;
} // namespace

void InstallFrameServices(FrameServices* frame)
{
    g_frame = frame;
}

FrameServices* Frame()
{
    return g_frame;
}

} // namespace platform
