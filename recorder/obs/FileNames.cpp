/*
 * Builds the names and paths of output files and makes the folders they need. GetOutputFilename
 * joins the steps: it checks the base folder, has the engine expand the format, creates subfolders
 * named in the result, then looks for a free name unless overwriting is allowed. Failure is
 * reported as an empty string, so callers test for that before using a path.
 */
#include "FileNames.h"

#include <QDir>
#include <QStandardPaths>

#include <obs.h>
#include <util/bmem.h>
#include <util/platform.h>

#include <cstdio>
#include <cstring>
#include <ctime>

// Uses local time and needs no running engine: 5 March 2024, 14:07:09 with "txt" gives "2024-03-05
// 14-07-09.txt", or an underscore for the space with noSpace.
std::string GenerateTimeDateFilename(const char *extension, bool noSpace)
{
    const time_t now = time(nullptr);
    struct tm cur;
    localtime_r(&now, &cur);

    char file[256] = {};
    snprintf(file, sizeof(file), "%d-%02d-%02d%c%02d-%02d-%02d.%s", cur.tm_year + 1900,
             cur.tm_mon + 1, cur.tm_mday, noSpace ? '_' : ' ', cur.tm_hour, cur.tm_min, cur.tm_sec,
             extension ? extension : "");
    return file;
}

std::string GenerateSpecifiedFilename(const char *extension, bool noSpace, const char *format)
{
    // The engine reads its video settings for the format's specifiers.
    if (!obs_initialized()) {
        blog(LOG_ERROR, "GenerateSpecifiedFilename: the engine is not running");
        return {};
    }
    // The engine's flag means "spaces allowed", hence the negation. The returned buffer belongs to
    // the caller and must go back through bfree once copied.
    char *filename = os_generate_formatted_filename(extension ? extension : "", !noSpace,
                                                    format ? format : "");
    if (!filename)
        return {};
    std::string result(filename);
    bfree(filename);
    return result;
}

static void replaceAll(std::string &text, char from, char to)
{
    for (char &c : text) {
        if (c == from)
            c = to;
    }
}

// Prefix "A", format "x:y" and suffix "B" give "A x_y B"; a space is added only where the joint
// lacks one.
std::string GetFormatString(const char *format, const char *prefix, const char *suffix)
{
    std::string f;

    if (prefix && *prefix) {
        f += prefix;
        if (f.back() != ' ')
            f += " ";
    }

    f += format ? format : "";

    if (suffix && *suffix) {
        if (*suffix != ' ')
            f += " ";
        f += suffix;
    }

    // Slashes stay out of the replaced set below, so a format can still name subfolders.
    replaceAll(f, '\\', '/');
    for (char c : std::string("*?\"|:><"))
        replaceAll(f, c, '_');
    return f;
}

// Succeeds only if the directory can be opened, so an unreadable folder counts as none; writing is
// not tested.
static bool isFolder(const char *path)
{
    os_dir_t *dir = os_opendir(path);
    if (!dir)
        return false;
    os_closedir(dir);
    return true;
}

std::string GetOutputFilename(const char *path, const char *ext, bool noSpace, bool overwrite,
                              const char *format)
{
    if (!path || !*path || !isFolder(path)) {
        blog(LOG_ERROR, "GetOutputFilename BadPath");
        return {};
    }

    std::string strPath = path;
    const char last = strPath.back();
    if (last != '/' && last != '\\')
        strPath += "/";
    const std::string name = GenerateSpecifiedFilename(ext, noSpace, format);
    if (name.empty())
        return {};
    strPath += name;

    replaceAll(strPath, '\\', '/');
    // Searched in the full path because the expanded name may itself hold slashes.
    const size_t slash = strPath.rfind('/');
    if (slash != std::string::npos)
        os_mkdirs(strPath.substr(0, slash).c_str());

    if (!overwrite && os_file_exists(strPath.c_str())) {
        const size_t dot = strPath.rfind('.');
        // A dot inside a folder name is not the extension's.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            const std::string stem = strPath.substr(0, dot);
            const std::string tail = strPath.substr(dot);
            // Numbering starts at 2, the existing file being the first: "clip.mp4" leads to "clip
            // (2).mp4", or "clip_2.mp4" with noSpace.
            for (int num = 2;; ++num) {
                const std::string candidate = stem
                    + (noSpace ? "_" + std::to_string(num) : " (" + std::to_string(num) + ")")
                    + tail;
                if (!os_file_exists(candidate.c_str())) {
                    strPath = candidate;
                    break;
                }
            }
        }
    }

    return strPath;
}

// Creates the movies folder if absent, falls back to HOME, and is empty when that is unset.
std::string GetDefaultVideoSavePath()
{
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!movies.isEmpty() && QDir().mkpath(movies))
        return movies.toStdString();
    const char *home = getenv("HOME");
    return home ? home : "";
}
