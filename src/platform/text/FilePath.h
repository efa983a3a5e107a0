#pragma once
// A path's parts, cut at its last '/': the file's name, its folder and the
// extension of its name. One rule for every path the program cuts: a dot in
// a folder's name is no extension, and a name that starts with a dot
// (".x", a hidden file) has that whole name as its extension.

#include <string>

namespace sitrel::platform {

// The name without its folder: "/a/b.txt" gives "b.txt", "b.txt" itself,
// a path that ends in '/' the empty name.
std::string fileNameOf(const std::string& path);

// The folder part: "/a/b.txt" gives "/a", a bare name ".", a name in the
// root "/", and a path that ends in '/' the path without that '/'.
std::string folderOf(const std::string& path);

// The extension of the name with its dot (".txt"); empty when the name has
// no dot. A name that ends in a dot has the extension ".".
std::string extensionOf(const std::string& path);

// The path with the extension of its name replaced by ext (".str"), or ext
// added when the name has none.
std::string replaceExtension(const std::string& path, const std::string& ext);

}  // namespace sitrel::platform
