#include "platform/base/path.h"

#include <algorithm>

std::string GetFileTitle(std::string_view path)
{
    return std::string(path.substr(path.rfind('/') + 1));
}

std::string GetFileStem(std::string_view path)
{
    const std::string title = GetFileTitle(path);
    return title.substr(0, title.rfind('.'));
}

std::string GetFileExtension(std::string_view path)
{
    const std::string title = GetFileTitle(path);
    const auto dot = title.rfind('.');
    return dot == title.npos ? std::string() : title.substr(dot + 1);
}

std::string GetFolder(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == path.npos ? std::string() : std::string(path.substr(0, std::max<std::size_t>(slash, 1)));
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with('/'))
        path += '/';
    return path.append(name);
}
