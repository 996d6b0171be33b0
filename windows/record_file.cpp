#include "record/record_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

// The Windows C runtime's calls: binary mode (no CRLF), handles not inherited by child processes,
// and _commit (FlushFileBuffers) where POSIX has fsync. No named pipe or terminal stands at a plain
// path here, so the open needs no O_NONBLOCK or O_NOCTTY.

namespace {

// The runtime's reads and writes take counts as unsigned int.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

unsigned int chunk(std::size_t left) {
    return static_cast<unsigned int>(std::min(left, kMaxChunk));
}

bool writeAll(int fd, const std::string& text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        int written = _write(fd, next, chunk(left));
        if (written <= 0) {
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Up to limit bytes from fd, to its end; nothing when a read fails.
std::optional<std::string> readUpTo(int fd, std::size_t limit) {
    std::string text(limit, '\0');
    std::size_t length = 0;
    while (length < limit) {
        int got = _read(fd, &text[length], chunk(limit - length));
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    text.resize(length);
    return text;
}

}  // namespace

// The text goes to a temporary file beside the record, reaches the disk, and is then moved over it.
// The runtime's rename refuses to replace an existing file; MoveFileExW replaces it in one step,
// and MOVEFILE_WRITE_THROUGH returns only once the move is on disk (POSIX syncs the directory for
// that).
void replaceFileAtomically(const std::filesystem::path& path, const std::string& text) {
    // The pid keeps two running games from writing into each other's temporary file.
    std::wstring temporary = path.native() + L"." + std::to_wstring(_getpid()) + L".tmp";
    int fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return;
    }
    bool written = writeAll(fd, text) && _commit(fd) == 0;
    written = _close(fd) == 0 && written;
    if (!written || MoveFileExW(temporary.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        _wunlink(temporary.c_str());
    }
}

// What was opened is checked before a byte is read: a directory does not open, a device is no
// regular file.
std::optional<std::string> readRecordFile(const std::filesystem::path& path) {
    int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct _stat64 status {};
    if (_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG &&
        static_cast<std::uintmax_t>(status.st_size) <= kMaxRecordBytes) {
        // One byte more than allowed tells a file that grew since the check.
        text = readUpTo(fd, kMaxRecordBytes + 1);
        if (text && text->size() > kMaxRecordBytes) {
            text.reset();
        }
    }
    _close(fd);
    return text;
}
