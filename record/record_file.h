#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The record file's system calls, which differ between POSIX systems (posix/record_file.cpp) and
// Windows.

// A record is a few dozen bytes; anything much bigger is not one, and is not read into memory.
constexpr std::size_t kMaxRecordBytes = std::size_t{64} * 1024;

// The content of the file at path when it is a regular file of at most kMaxRecordBytes; nothing
// otherwise. Only a regular file ends and answers at once: a directory fails the read, a device may
// never end, and a named pipe would block the open until a writer comes, so none of them is read.
std::optional<std::string> readRecordFile(const std::filesystem::path& path);

// Replaces the file at path so that it holds either its old content or text at every moment, even
// if the process dies or the disk fills up halfway. A failure leaves the old file and no temporary
// one.
void replaceFileAtomically(const std::filesystem::path& path, const std::string& text);
