#pragma once
#include <string>

namespace host {

// One copy of the game per data folder: an flock on "<dir>/keelstone.lock", held for as long as
// this object lives. The kernel lets go when the process ends, however it ends, so a crash never
// leaves the folder locked. The lock file is opened, never written.
class DataLock {
public:
    // ReadOnly: the folder is on a read-only file system and holds no lock file, so no copy can
    // write there and none is locked out.
    enum class State { Held, Busy, ReadOnly, Failed };

    // Tries once and never waits.
    explicit DataLock(const std::string& dir);
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    State state() const { return m_state; }
    // Why the lock file could not be opened or locked (Failed).
    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    State m_state = State::Failed;
    std::string m_error;
};

}  // namespace host
