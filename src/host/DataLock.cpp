#include "host/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

DataLock::DataLock(const std::string& dir) {
    const std::string path = dir + "/keelstone.lock";
    // Read-only is enough for flock, and lets a folder remounted read-only keep its lock file.
    // Close-on-exec: a browser opened from the game must not inherit the lock and hold it after
    // the game is gone.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        // On a read-only file system no copy can change the folder, so there is nothing to guard;
        // the game goes on and says what it cannot write.
        m_state = errno == EROFS ? State::ReadOnly : State::Failed;
        m_error = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    int taken;
    do {
        taken = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken == 0) {
        m_state = State::Held;
    } else if (errno == EWOULDBLOCK) {
        m_state = State::Busy;
    } else {
        m_error = "cannot lock " + path + ": " + std::strerror(errno);
    }
    if (m_state != State::Held) {
        ::close(m_fd);
        m_fd = -1;
    }
}

DataLock::~DataLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace host
