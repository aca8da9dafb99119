#pragma once
// For the life of the object the calling thread obeys the mode bits of files
// and folders even when it runs as root: the capabilities that override them
// are dropped from its effective set and given back at the end. A folder of
// mode 0555 then takes no new file, as for any other user.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

class ScopedModeBitsHold {
public:
    ScopedModeBitsHold()
    {
        if (::syscall(SYS_capget, &m_Header, m_Old) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_Old[0], m_Old[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_Set = ::syscall(SYS_capset, &m_Header, reduced) == 0;
    }
    ~ScopedModeBitsHold()
    {
        if (m_Set)
            ::syscall(SYS_capset, &m_Header, m_Old);
    }
    ScopedModeBitsHold(const ScopedModeBitsHold&) = delete;
    ScopedModeBitsHold& operator=(const ScopedModeBitsHold&) = delete;

    bool IsSet() const { return m_Set; }

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Old[2]{};
    bool m_Set = false;
};

} // namespace testing_support
