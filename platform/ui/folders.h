#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The file system as the file dialog shows it.

// Names only, sorted without regard to case. Hidden entries are left out, and links are followed.
struct FolderContents {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

FolderContents ReadFolder(const std::string& path, std::error_code& error);

std::string GetHomeFolder();
// The home folder, "/" and each mounted volume.
std::vector<std::string> ListDrives();
// The folders from "/" down to this one, as whole paths.
std::vector<std::string> ListAncestors(const std::string& folder);
// The absolute path, free of "." and "..", that a name means when it is typed in a folder.
std::string ResolvePath(const std::string& folder, std::string_view typed);

// Whether a name matches, in any case, one of the patterns in a list such as "*.mid;*.rmi".
bool MatchesPatterns(const std::string& name, std::string_view patterns);
