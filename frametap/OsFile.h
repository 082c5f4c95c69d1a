#pragma once

// Small file-system helpers of the plug-in (its log folder and the free-space query).

#include <cstdint>
#include <cstdio>

bool os_file_exists(const char* path);
/// Creates one directory with mode 0755: 0 created, 1 already there, -1 other failure.
int os_mkdir(const char* path);
int64_t os_ftelli64(FILE* file);
int os_fseeki64(FILE* file, int64_t offset, int whence);
/// Size of an open file; its position is left where it was. -1 when the seek to the end fails.
int64_t os_fgetsize(FILE* file);
/// Size of a file by path; -1 when it cannot be opened.
int64_t os_get_file_size(const char* path);
/// Bytes available to unprivileged users on the file system holding path; 0 on failure.
uint64_t os_get_free_disk_space(const char* path);
uint64_t getFreeSpace(const char* path);
