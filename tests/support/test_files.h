// Test inputs and scratch files: libjpeg-turbo's sample pictures, whole-file reads and writes,
// folder listings and host paths as Wine names them.
#pragma once

#include <string>
#include <vector>

namespace orvanel::test {

// Path of a picture in libjpeg-turbo's testimages folder, e.g. "testorig.jpg".
std::string TestImage(const std::string& name);
std::vector<unsigned char> ReadBytes(const std::string& path);
std::vector<unsigned char> ReadBytes(const std::wstring& path);
// A file's text in UTF-16LE after its byte-order mark; "<no byte-order mark>" without one.
std::wstring ReadUtf16Text(const std::wstring& path);
// Writes the byte-order mark and the text in UTF-16LE.
void WriteUtf16Text(const std::wstring& path, const std::wstring& text);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// The names of the files and folders in folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);
// A path of this machine's file system ("/usr/...") as Windows programs under Wine name it.
std::string WindowsPath(const std::string& unixPath);

// A fresh empty folder under the system's temporary folder, removed with its files at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Path of a file in the folder (not created).
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

} // namespace orvanel::test
