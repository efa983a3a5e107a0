/*
 * Supplies the building blocks of file access: errors that carry the path, a guard that closes its
 * descriptor, a complete write, and a replaceable table of system calls. The table is one global
 * object handed out by reference, so a changed entry affects everyone who uses it.
 */
#include "platform/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sitrel::platform {

namespace {

// openat takes variable arguments, so a plain function with a fixed signature stands in the table.
int openAt(int dirFd, const char* name, int flags) { return ::openat(dirFd, name, flags); }

SaveSystemCalls g_saveCalls{&::write,  &::fsync, &::close,    &::rename,   &::link,
                            &::unlink, &openAt,  &::unlinkat, &::fallocate};

}  // namespace

FileSaveError::FileSaveError(const std::string& path, const std::string& reason)
    : TextError("Filen " + path + " kunde inte sparas. " + reason), m_path(path)
{}

FileReadError::FileReadError(const std::string& path, const std::string& reason)
    : TextError("Filen " + path + " kunde inte läsas. " + reason), m_path(path)
{}

FdGuard::~FdGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FdGuard& FdGuard::operator=(FdGuard&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

int writeAll(int fd, std::string_view bytes, WriteCall write)
{
    if (!write)
        write = &::write;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Retrying a write that takes nothing could loop forever.
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

SaveSystemCalls& saveSystemCalls() { return g_saveCalls; }

}  // namespace sitrel::platform
