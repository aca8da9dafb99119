#pragma once
// Shared state of its own, installed for as long as it lives, for code that
// reads the state without an application object.
#include "document/AppState.h"

namespace testing_support {

class ScopedAppState : public AppState {
public:
    ScopedAppState() { InstallSharedState(this); }
    ~ScopedAppState() { InstallSharedState(nullptr); }
    ScopedAppState(const ScopedAppState&) = delete;
    ScopedAppState& operator=(const ScopedAppState&) = delete;
};

} // namespace testing_support
