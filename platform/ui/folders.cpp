/*
 * Answers the file dialog's questions about the file system: what a folder holds, which places to
 * offer as drives, and what a typed name or pattern means. Paths pass through ResolvePath and
 * ListAncestors to get one common form, because drives and ancestors are matched as plain strings.
 */
#include "platform/ui/folders.h"

#include "platform/base/path.h"
#include "platform/base/text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <mntent.h>
#include <strings.h>

namespace fs = std::filesystem;

namespace {

void SortNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that differ only in case are ordered by their bytes, so "A.wav" comes before
        // "a.wav" on every reading.
        const int order = strcasecmp(a.c_str(), b.c_str());
        return order != 0 ? order < 0 : a < b;
    });
}

// A volume holds a user's files. Most mounts are the system's own, and an absent network share
// must not be touched just to list it.
bool IsVolume(const mntent& mount)
{
    const std::string_view folder = mount.mnt_dir;
    const std::string_view source = mount.mnt_fsname;
    if (folder.starts_with("/media/") || folder.starts_with("/run/media/") || folder.starts_with("/mnt"))
        return true;
    // Network sources such as "//server/share" or "host:/export" are accepted by their form alone,
    // before the is_directory call that would touch them.
    if (source.starts_with("//") || source.find(":/") != std::string_view::npos)
        return true;
    std::error_code ignored;
    return source.starts_with("/dev/") && std::string_view(mount.mnt_type) != "squashfs" &&
           !folder.starts_with("/boot") && fs::is_directory(folder, ignored);
}

} // namespace

FolderContents ReadFolder(const std::string& path, std::error_code& error)
{
    FolderContents contents;
    // An error part way ends the loop with the names found so far, so the caller must look at
    // `error` before using them.
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename();
        if (name.starts_with('.'))
            continue;
        // A separate error code makes a broken link cost only its own entry, not the rest of the
        // folder.
        std::error_code brokenLink;
        if (entry->is_regular_file(brokenLink))
            contents.files.push_back(std::move(name));
        else if (entry->is_directory(brokenLink))
            contents.folders.push_back(std::move(name));
    }
    SortNames(contents.files);
    SortNames(contents.folders);
    return contents;
}

std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    // Only an absolute HOME is used. This also keeps ResolvePath from calling back here, as it
    // does for "~".
    return home && *home == '/' ? ResolvePath("/", home) : "/";
}

std::vector<std::string> ListDrives()
{
    std::vector<std::string> drives{GetHomeFolder()};
    const auto add = [&](const std::string& folder) {
        if (std::find(drives.begin(), drives.end(), folder) == drives.end())
            drives.push_back(folder);
    };
    add("/");
    // If the mount table cannot be opened, the list is just the home folder and "/".
    const std::unique_ptr<FILE, int (*)(FILE*)> mounts(setmntent("/proc/self/mounts", "re"), endmntent);
    while (const mntent* mount = mounts ? getmntent(mounts.get()) : nullptr) {
        if (IsVolume(*mount))
            add(mount->mnt_dir);
    }
    return drives;
}

std::vector<std::string> ListAncestors(const std::string& folder)
{
    std::vector<std::string> ancestors{"/"};
    for (const std::string& name : Split(folder, "/"))
        ancestors.push_back(JoinPath(ancestors.back(), name));
    return ancestors;
}

std::string ResolvePath(const std::string& folder, std::string_view typed)
{
    const bool fromHome = typed == "~" || typed.starts_with("~/");
    // "~/music" becomes the home folder plus "/music". An absolute name replaces `folder`
    // altogether.
    const fs::path path =
        fromHome ? fs::path(GetHomeFolder().append(typed.substr(1))) : fs::path(folder) / typed;
    // ".." is removed from the text without following links: "/home/me/../you" becomes
    // "/home/you".
    return ListAncestors(path.lexically_normal()).back();
}

bool MatchesPatterns(const std::string& name, std::string_view patterns)
{
    for (const std::string& pattern : Split(patterns, "; ")) {
        // "All files" includes those without an extension.
        if (pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}
